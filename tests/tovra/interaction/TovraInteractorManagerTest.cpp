/*
 * Exercises the bridge that turns a hand's interactor events into focus, blur, interact and stop
 * calls, and that switches between the pointing ray and the teleport ray. The fixture wires a
 * right hand on a simulated controller. Most tests raise interactor events directly and read the
 * resulting lines from a shared journal, while one moves the controller and lets scene steps
 * produce the events. The listener tests count subscriptions across enabling, disabling and
 * destruction. The ray tests use two probe components to see the state within a frame, because a
 * cancelled teleport ray goes off only after the update pass.
 */
#include "tovra/interaction/TovraInteractorManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/tovra/interaction/HandTestSupport.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/UIButton.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRRayInteractor.h"
#include "tovra/platform/xr/XRSimpleInteractable.h"

namespace {

using engine::Vector3;
using hand_testing::Lines;
using tovra::TovraInteractorManager;

// Plain pointers to what MakeHand created; the scene owns the objects. They stay valid when a test
// clears the bridge's own references, which is how the tests can look at a ray the bridge no
// longer knows.
struct Hand {
    engine::GameObject* object = nullptr;
    xr::XRDirectInteractor* direct = nullptr;
    xr::XRRayInteractor* ray = nullptr;
    xr::XRRayInteractor* teleport = nullptr;
    TovraInteractorManager* bridge = nullptr;

    bool RayOn() const { return ray->GetGameObject().ActiveSelf(); }
    bool TeleportOn() const { return teleport->GetGameObject().ActiveSelf(); }
};

// Calls a function in its Update on the frame it is armed for (the teleport movement's place
// in the per-frame pass), and notes the rays' states late in Update and in LateUpdate.
class FrameProbe : public engine::Component {
public:
    // Points at the caller's Hand, which has to outlive the frames that are stepped.
    const Hand* hand = nullptr;
    std::function<void()> onUpdate;
    Lines states;

    void Update() override {
        if (onUpdate) {
            // The function is taken out before it is called, so it runs for one frame only and
            // later frames pass without a call until a test arms it again.
            std::exchange(onUpdate, nullptr)();
        }
    }
    void LateUpdate() override { states.push_back("late " + State()); }

    std::string State() const {
        return std::string("ray ") + (hand->RayOn() ? "on" : "off") + ", teleport " +
               (hand->TeleportOn() ? "on" : "off");
    }
};

// Records the state after the armed function of FrameProbe has run in the same update pass. The
// high execution order puts this Update behind the probe's, so a call to StartTeleport already
// shows in the "update" line of its own frame.
class ProbeLate : public engine::Component {
public:
    FrameProbe* probe = nullptr;
    int ExecutionOrder() const override { return 1000; }
    void Update() override { probe->states.push_back("update " + probe->State()); }
};

// Each test gets a player with an XR character, a wired right hand and a connected right
// controller. The left hand is made only by the tests that need it.
class BridgeTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 90.0f;

    void SetUp() override {
        Registry().Clear();
        device = &Registry().Connect("Right", hand_testing::kRightController);
        // The batch stays open while MakeHand opens its own, so the player and the hand come to
        // life together, after the wiring is done.
        auto batch = scene.BatchCreation();
        player = &scene.CreateObject("Player");
        character = &player->AddComponent<tovra::XRCharacter>();
        right = MakeHand("Right Controller", xr::InputDeviceCharacteristics::Right);
    }
    void TearDown() override { Registry().Clear(); }

    xr::SimulatedDeviceRegistry& Registry() { return xr::InputDevices::Of(scene).Simulated(); }

    // Wired as a scene wires a hand: touch, pointing and teleport interactors on children of
    // the controller, the teleport one switched off, the bridge on the controller.
    Hand MakeHand(const char* name, xr::InputDeviceCharacteristics side) {
        // The references below are set inside the batch because the bridge subscribes on being
        // enabled, using the references it has then. Without the batch it could be enabled before
        // it knows its interactors.
        auto batch = scene.BatchCreation();
        Hand hand;
        hand.object = &scene.CreateObject(name);
        auto& controller = hand.object->AddComponent<xr::ActionBasedController>();
        // The side given here is where the bridge gets the hand name for its events: Right leads
        // to "(Right Ray)" in the journal.
        controller.m_DeviceCharacteristics = xr::InputDeviceCharacteristics::Controller | side;
        engine::Transform& parent = hand.object->GetTransform();
        hand.direct = &scene.CreateObject("Direct", &parent).AddComponent<xr::XRDirectInteractor>();
        hand.ray = &scene.CreateObject("Ray", &parent).AddComponent<xr::XRRayInteractor>();
        engine::GameObject& teleport = scene.CreateObject("Teleport", &parent);
        hand.teleport = &teleport.AddComponent<xr::XRRayInteractor>();
        hand.teleport->m_SelectInput = xr::RaySelectInput::Teleport;
        // A hand at rest points and does not aim, so the tests start with the pointing ray on and
        // this one off.
        teleport.SetActive(false);
        hand.bridge = &hand.object->AddComponent<TovraInteractorManager>();
        hand.bridge->directInteractor.Reset(hand.direct);
        hand.bridge->rayInteractor.Reset(hand.ray);
        hand.bridge->teleportInteractor.Reset(hand.teleport);
        hand.bridge->character.Reset(character);
        return hand;
    }

    // A thing the hands can reach: a box with an interactable and, unless told otherwise, an
    // interactive on the same object.
    engine::GameObject& Thing(const char* name, Vector3 position, bool interactive = true,
                              engine::Transform* parent = nullptr) {
        // The box is half a metre wide and centred on the object: a thing at z = 3 reaches from
        // 2.75 to 3.25.
        engine::GameObject& thing = scene.CreateObject(name, parent);
        thing.GetTransform().SetPosition(position);
        thing.AddComponent<physics::BoxCollider>().SetSize(Vector3(0.5f));
        thing.AddComponent<xr::XRSimpleInteractable>();
        // Leaving the interactive out gives something the interactors can hover and select but the
        // bridge has no target for.
        if (interactive) {
            AddInteractive(thing);
        }
        return thing;
    }

    void AddInteractive(engine::GameObject& object) {
        object.AddComponent<hand_testing::RecordingInteractive>().journal = &journal;
    }

    // Raises all four hover and select events of an interactor for one interactable, in the
    // order a hover, a grab, a release and a leave give them.
    static void HoverSelectLeave(xr::XRBaseInteractor& interactor, engine::GameObject& thing) {
        // Invoking the events by hand needs no pose, collider hit or frame, so the tests that use
        // this may place their things anywhere. The four calls run to completion here, and the
        // journal can be read directly afterwards.
        auto* interactable = thing.GetComponent<xr::XRBaseInteractable>();
        xr::HoverEnterEventArgs hoverEnter;
        hoverEnter.interactorObject = &interactor;
        hoverEnter.interactableObject = interactable;
        interactor.hoverEntered.Invoke(hoverEnter);
        xr::SelectEnterEventArgs selectEnter;
        selectEnter.interactorObject = &interactor;
        selectEnter.interactableObject = interactable;
        interactor.selectEntered.Invoke(selectEnter);
        xr::SelectExitEventArgs selectExit;
        selectExit.interactorObject = &interactor;
        selectExit.interactableObject = interactable;
        interactor.selectExited.Invoke(selectExit);
        xr::HoverExitEventArgs hoverExit;
        hoverExit.interactorObject = &interactor;
        hoverExit.interactableObject = interactable;
        interactor.hoverExited.Invoke(hoverExit);
    }

    // Raises the ray's two UI events, which only a ray has. There is no select pair for UI, hence
    // no interact or stop.
    static void UIHover(xr::XRRayInteractor& ray, engine::GameObject& element) {
        xr::UIHoverEventArgs args;
        args.interactorObject = &ray;
        args.uiObject = &element;
        ray.uiHoverEntered.Invoke(args);
        ray.uiHoverExited.Invoke(args);
    }

    // Stores the address of the given hand, so callers pass one that lives as long as the scene is
    // stepped, such as the fixture's member. The late probe writes into the same list, which gives
    // two lines for each frame.
    FrameProbe& Probe(const Hand& hand) {
        auto& probe = scene.CreateObject("Probe").AddComponent<FrameProbe>();
        probe.hand = &hand;
        scene.CreateObject("Late Probe").AddComponent<ProbeLate>().probe = &probe;
        return probe;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(kFrame);
        }
    }

    // Comes before the scene so that it is created earlier and destroyed later, and messages
    // logged while objects start or end are still captured.
    engine::LogCapture log;
    engine::Scene scene;
    xr::SimulatedDevice* device = nullptr;
    engine::GameObject* player = nullptr;
    tovra::XRCharacter* character = nullptr;
    Hand right;
    hand_testing::Journal journal;
};

// ---- event bridging -----------------------------------------------------------------------

TEST_F(BridgeTest, RayAndDirectEventsBecomeFocusInteractStopAndBlur) {
    journal.Listen(*character, true);
    engine::GameObject& lever = Thing("Lever", Vector3(5, 0, 0));
    for (auto [interactor, kind] :
         {std::pair{static_cast<xr::XRBaseInteractor*>(right.ray), std::string("Ray")},
          std::pair{static_cast<xr::XRBaseInteractor*>(right.direct), std::string("Direct")}}) {
        // Hover gives focus, select gives interact and then the call on the thing itself, release
        // gives stop, and leaving gives blur. Stop reaches only the thing: the character has no
        // event for it, so that line carries no source.
        HoverSelectLeave(*interactor, lever);
        const std::string source = " (Right " + kind + ")";
        EXPECT_EQ(
            journal.Take(),
            (Lines{"focus Lever by Player" + source, "interact Lever by Player" + source,
                   "Lever used by Player", "Lever stopped", "blur Lever by Player" + source}));
    }

    // A UI element carrying an interactive is focused and blurred, never used.
    UIHover(*right.ray, lever);
    EXPECT_EQ(journal.Take(),
              (Lines{"focus Lever by Player (Right UI)", "blur Lever by Player (Right UI)"}));

    // The teleport ray's own events are not bridged.
    HoverSelectLeave(*right.teleport, lever);
    EXPECT_EQ(journal.Take(), Lines{});
}

TEST_F(BridgeTest, OnlyAnInteractiveOnTheVeryObjectIsATarget) {
    journal.Listen(*character);
    // Three near misses: no interactive at all, one on the parent, and one on a child. The bridge
    // searches neither upwards nor downwards from the object that was hit.
    engine::GameObject& plain = Thing("Plain", Vector3(5, 0, 0), false);
    engine::GameObject& holder = scene.CreateObject("Holder");
    AddInteractive(holder);
    engine::GameObject& handle = Thing("Handle", Vector3(5, 1, 0), false, &holder.GetTransform());
    engine::GameObject& knob = Thing("Knob", Vector3(5, 2, 0), false);
    AddInteractive(scene.CreateObject("Knob Part", &knob.GetTransform()));

    for (engine::GameObject* thing : {&plain, &handle, &knob}) {
        HoverSelectLeave(*right.ray, *thing);
        HoverSelectLeave(*right.direct, *thing);
        UIHover(*right.ray, *thing);
        EXPECT_EQ(journal.Take(), Lines{}) << thing->Name();
    }
}

TEST_F(BridgeTest, HoversOfBothInteractorsAndBothHandsAreNotCounted) {
    // Both hands serve the same character, so their events end up in one journal.
    Hand left = MakeHand("Left Controller", xr::InputDeviceCharacteristics::Left);
    journal.Listen(*character, true);
    engine::GameObject& lever = Thing("Lever", Vector3(5, 0, 0));
    auto* interactable = lever.GetComponent<xr::XRBaseInteractable>();
    auto hover = [&](xr::XRBaseInteractor& interactor, bool enter) {
        if (enter) {
            xr::HoverEnterEventArgs args;
            args.interactorObject = &interactor;
            args.interactableObject = interactable;
            interactor.hoverEntered.Invoke(args);
        } else {
            xr::HoverExitEventArgs args;
            args.interactorObject = &interactor;
            args.interactableObject = interactable;
            interactor.hoverExited.Invoke(args);
        }
    };
    hover(*right.direct, true);
    hover(*right.ray, true);
    hover(*left.ray, true);
    hover(*left.ray, false);  // the right hand still hovers it twice
    // Three focus lines arrive without a blur between them, and the single blur comes while the
    // right hand is still on the lever. Listeners therefore cannot treat a blur as "no hand is
    // left", and a count would have to be kept on their side.
    EXPECT_EQ(journal.Take(),
              (Lines{"focus Lever by Player (Right Direct)", "focus Lever by Player (Right Ray)",
                     "focus Lever by Player (Left Ray)", "blur Lever by Player (Left Ray)"}));
}

TEST_F(BridgeTest, ABridgeOffAHandControllerNamesNoHandAndSaysSoOnce) {
    // The bridge's hand is the controller it stands on, or the nearest one above it.
    Hand left = MakeHand("Left Controller", xr::InputDeviceCharacteristics::Left);
    {
        auto batch = scene.BatchCreation();
        // The wrist carries no controller of its own, so its bridge has to look upwards and finds
        // the one on the left hand.
        engine::GameObject& wrist = scene.CreateObject("Wrist", &left.object->GetTransform());
        auto& wristBridge = wrist.AddComponent<TovraInteractorManager>();
        wristBridge.rayInteractor.Reset(left.ray);
        wristBridge.directInteractor.Reset(left.direct);
        wristBridge.character.Reset(character);
    }
    // Taking the Left flag away after the batch has closed still leads to "None" below, so the
    // hand is not fixed at the moment the bridge is enabled.
    left.object->GetComponent<xr::ActionBasedController>()->m_DeviceCharacteristics =
        xr::InputDeviceCharacteristics::Controller;
    // Both bridges listen to the same two interactors. With the hand's own bridge still on, every
    // event would be written twice.
    left.bridge->SetEnabled(false);
    journal.Listen(*character, true);
    engine::GameObject& lever = Thing("Lever", Vector3(5, 0, 0));
    HoverSelectLeave(*left.ray, lever);
    HoverSelectLeave(*left.ray, lever);
    EXPECT_EQ(journal.Take(),
              (Lines{"focus Lever by Player (None Ray)", "interact Lever by Player (None Ray)",
                     "Lever used by Player", "Lever stopped", "blur Lever by Player (None Ray)",
                     "focus Lever by Player (None Ray)", "interact Lever by Player (None Ray)",
                     "Lever used by Player", "Lever stopped", "blur Lever by Player (None Ray)"}));
    // Two full rounds of events give one message.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "TovraInteractorManager on 'Wrist': no hand controller with a Left or Right "
                  "characteristic on this object or above it; its focus, blur and interact name "
                  "no hand"}));
}

TEST_F(BridgeTest, InteractorsOfTheSceneReachTheCharacterFrameByFrame) {
    journal.Listen(*character);
    Thing("Lever", Vector3(0, 0, 3));
    engine::GameObject& panel = scene.CreateObject("Panel");
    panel.GetTransform().SetPosition(Vector3(3, 0, 0));
    // The panel has a trigger collider and a UI button but no interactable, so its focus can come
    // only through the ray's UI hover events.
    auto& panelCollider = panel.AddComponent<physics::BoxCollider>();
    panelCollider.SetSize(Vector3(1, 1, 0.1f));
    panelCollider.SetIsTrigger(true);
    panel.AddComponent<xr::UIButton>();
    AddInteractive(panel);

    // Without rotation the ray runs along +z and meets the lever's near face at 2.75.
    device->SetPose(Vector3(0), engine::maths::Euler(0, 0, 0));
    Step();
    EXPECT_EQ(journal.Take(), Lines{"focus Lever by Player"});
    device->Set(xr::CommonUsages::gripButton, true);
    Step();
    // Holding the grip is the select input; the lever was focused a frame earlier, so no second
    // focus appears.
    EXPECT_EQ(journal.Take(), (Lines{"interact Lever by Player", "Lever used by Player"}));
    device->Set(xr::CommonUsages::gripButton, false);
    Step();
    // Releasing ends the use but not the hover, so there is no blur yet.
    EXPECT_EQ(journal.Take(), Lines{"Lever stopped"});

    device->SetPose(Vector3(0), engine::maths::Euler(0, 90, 0));  // toward the panel
    Step();
    // Within one step the old target is left before the new one is entered. The ray now runs along
    // +x and meets the panel's narrow side at x = 2.5.
    EXPECT_EQ(journal.Take(), (Lines{"blur Lever by Player", "focus Panel by Player"}));
    // Aiming a teleport switches the pointing ray off, which ends its hover at once.
    right.bridge->StartTeleport();
    // No step lies between the call and this check: the blur is raised inside StartTeleport.
    EXPECT_EQ(journal.Take(), Lines{"blur Panel by Player"});

    // Touching the lever with the hand: the direct interactor hovers it.
    right.bridge->CancelTeleport();
    // At z = 2.8 the hand is inside the lever's box, which begins at 2.75. The half turn points
    // the ray away from it, so the one focus line belongs to the direct interactor.
    device->SetPose(Vector3(0, 0, 2.8f), engine::maths::Euler(0, 180, 0));
    Step();
    EXPECT_EQ(journal.Take(), Lines{"focus Lever by Player"});
}

TEST_F(BridgeTest, WithoutACharacterTheThingIsStillUsedAndTheAuthorIsTold) {
    right.bridge->character.Reset();
    journal.Listen(*character);
    engine::GameObject& lever = Thing("Lever", Vector3(5, 0, 0));
    HoverSelectLeave(*right.ray, lever);
    HoverSelectLeave(*right.direct, lever);
    // The thing gets its Interact call with a null character, so an interactive has to cope with
    // that. The journal listens to the real character and shows that no focus, interact or blur
    // arrived there.
    EXPECT_EQ(journal.Take(), (Lines{"Lever used by nobody", "Lever stopped",
                                     "Lever used by nobody", "Lever stopped"}));
    // Two interactors raised focus, interact and blur events, yet the message appears once.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "TovraInteractorManager on 'Right Controller': character is not set; focus, "
                  "blur and interact reach no character"}));
}

// ---- listeners ----------------------------------------------------------------------------

struct Subscriptions {
    int ray = 0;     // of the ray's six events that hold the bridge's listener
    int direct = 0;  // of the direct interactor's four
};

// Asks each event for the exact method and bridge instance, so a listener attached to the wrong
// event or belonging to another bridge is not counted. The full result is 6 for the ray and 4 for
// the direct interactor.
Subscriptions CountSubscriptions(const TovraInteractorManager& bridge,
                                 const xr::XRRayInteractor& ray,
                                 const xr::XRDirectInteractor& direct) {
    using M = TovraInteractorManager;
    Subscriptions count;
    count.ray += ray.selectEntered.Contains<&M::OnRaySelectEntered>(&bridge) ? 1 : 0;
    count.ray += ray.selectExited.Contains<&M::OnRaySelectExited>(&bridge) ? 1 : 0;
    count.ray += ray.hoverEntered.Contains<&M::OnRayHoverEntered>(&bridge) ? 1 : 0;
    count.ray += ray.hoverExited.Contains<&M::OnRayHoverExited>(&bridge) ? 1 : 0;
    count.ray += ray.uiHoverEntered.Contains<&M::OnUIHoverEntered>(&bridge) ? 1 : 0;
    count.ray += ray.uiHoverExited.Contains<&M::OnUIHoverExited>(&bridge) ? 1 : 0;
    count.direct += direct.selectEntered.Contains<&M::OnDirectSelectEntered>(&bridge) ? 1 : 0;
    count.direct += direct.selectExited.Contains<&M::OnDirectSelectExited>(&bridge) ? 1 : 0;
    count.direct += direct.hoverEntered.Contains<&M::OnDirectHoverEntered>(&bridge) ? 1 : 0;
    count.direct += direct.hoverExited.Contains<&M::OnDirectHoverExited>(&bridge) ? 1 : 0;
    return count;
}

// Counts listeners of any origin on the four events that both kinds of interactor share. The two
// UI events exist only on a ray and have to be added by the caller.
std::size_t TotalListeners(const xr::XRBaseInteractor& interactor) {
    return interactor.hoverEntered.ListenerCount() + interactor.hoverExited.ListenerCount() +
           interactor.selectEntered.ListenerCount() + interactor.selectExited.ListenerCount();
}

TEST_F(BridgeTest, ListenersComeWithEnablingAndGoWithDisablingOnce) {
    auto counts = [&] { return CountSubscriptions(*right.bridge, *right.ray, *right.direct); };
    EXPECT_EQ(counts().ray, 6);
    EXPECT_EQ(counts().direct, 4);
    // The bridge switches the teleport ray but does not listen to it.
    EXPECT_EQ(TotalListeners(*right.teleport), 0u);

    right.bridge->SetEnabled(false);
    EXPECT_EQ(TotalListeners(*right.ray) + right.ray->uiHoverEntered.ListenerCount() +
                  right.ray->uiHoverExited.ListenerCount() + TotalListeners(*right.direct),
              0u);
    right.bridge->SetEnabled(true);
    // 6 from the ray and 4 from the direct interactor. A second subscription on enabling again
    // would push the sum above 10.
    EXPECT_EQ(TotalListeners(*right.ray) + right.ray->uiHoverEntered.ListenerCount() +
                  right.ray->uiHoverExited.ListenerCount() + TotalListeners(*right.direct),
              10u);

    // Re-pointed while enabled: the listeners still come off the interactors they were put on,
    // so no interactor keeps calling a bridge that is gone.
    xr::XRRayInteractor* oldRay = right.ray;
    // Kept aside because the bridge's references are cleared next, so the bridge itself must
    // remember where it subscribed.
    xr::XRDirectInteractor* oldDirect = right.direct;
    right.bridge->rayInteractor.Reset();
    right.bridge->directInteractor.Reset();
    // Destroys the component at once, without waiting for a step, so the counts below already
    // reflect its removal.
    scene.DestroyImmediate(*right.object->GetComponent<TovraInteractorManager>());
    EXPECT_EQ(TotalListeners(*oldRay) + TotalListeners(*oldDirect), 0u);
    engine::GameObject& lever = Thing("Lever", Vector3(5, 0, 0));
    // Nothing is compared after this: the events only have to run through with the bridge gone.
    HoverSelectLeave(*oldRay, lever);
    HoverSelectLeave(*oldDirect, lever);
}

TEST_F(BridgeTest, WithoutARayNothingIsBridgedAndWithoutADirectOnlyTheRay) {
    // The references are changed while the bridge is off, because it reads them when it
    // subscribes; a change while it is on would not move the listeners.
    right.bridge->SetEnabled(false);
    right.bridge->rayInteractor.Reset();
    right.bridge->SetEnabled(true);
    Subscriptions none = CountSubscriptions(*right.bridge, *right.ray, *right.direct);
    EXPECT_EQ(none.ray + none.direct, 0) << "not even the direct interactor's events";
    // A missing ray is accepted without a message, while a ray without a direct interactor is
    // warned about below.
    EXPECT_EQ(log.lines.size(), 0u);

    right.bridge->SetEnabled(false);
    right.bridge->rayInteractor.Reset(right.ray);
    right.bridge->directInteractor.Reset();
    right.bridge->SetEnabled(true);
    Subscriptions rayOnly = CountSubscriptions(*right.bridge, *right.ray, *right.direct);
    EXPECT_EQ(rayOnly.ray, 6);
    EXPECT_EQ(rayOnly.direct, 0);
    // The whole log is compared, including the level. The check above found it empty, so this
    // warning stems from the last enabling.
    EXPECT_EQ(log.lines, (std::vector<engine::LogLine>{
                             {engine::LogLevel::Warning,
                              "TovraInteractorManager on 'Right Controller': rayInteractor is set "
                              "but directInteractor is not; only the ray's events are bridged"}}));
    journal.Listen(*character);
    HoverSelectLeave(*right.ray, Thing("Lever", Vector3(5, 0, 0)));
    // The five lines are focus, interact, used, stopped and blur, so the ray works fully on its
    // own.
    EXPECT_EQ(journal.Take().size(), 5u);
    right.bridge->SetEnabled(false);
    // Disabling also has to work with no direct interactor set.
    EXPECT_EQ(CountSubscriptions(*right.bridge, *right.ray, *right.direct).ray, 0);
}

// ---- switching rays -----------------------------------------------------------------------

TEST_F(BridgeTest, ACancelledTeleportRayGoesOffRightAfterThePerFramePass) {
    std::vector<xr::IXRRayProvider*> served;
    right.bridge->AddRayInteractorChanged().Add(
        [&](xr::IXRRayProvider* provider) { served.push_back(provider); });
    FrameProbe& probe = Probe(right);
    Step();
    // A frame without a call sets the baseline: both probe lines show the resting state.
    EXPECT_EQ(probe.states, (Lines{"update ray on, teleport off", "late ray on, teleport off"}));

    probe.states.clear();
    probe.onUpdate = [&] { right.bridge->StartTeleport(); };
    Step();
    // Starting switches both rays at once, so the two lines of the frame agree. The listener is
    // told the ray that serves from now on.
    EXPECT_EQ(probe.states, (Lines{"update ray off, teleport on", "late ray off, teleport on"}));
    EXPECT_EQ(served, (std::vector<xr::IXRRayProvider*>{right.teleport}));

    probe.states.clear();
    probe.onUpdate = [&] { right.bridge->CancelTeleport(); };
    Step();
    // The pointing ray is back at once; the teleport ray lasts to the end of the pass.
    EXPECT_EQ(probe.states, (Lines{"update ray on, teleport on", "late ray on, teleport off"}));
    EXPECT_EQ(served, (std::vector<xr::IXRRayProvider*>{right.teleport, right.ray}));
    // The flag marks a switch-off that is still to come; it is cleared once the teleport ray has
    // gone off.
    EXPECT_FALSE(right.bridge->QueuedDeactivateTeleport());

    // By name, as a scene binding calls them; two starts switch and announce twice.
    served.clear();
    EXPECT_TRUE(right.bridge->InvokeOperation("StartTeleport"));
    EXPECT_TRUE(right.bridge->InvokeOperation("StartTeleport"));
    EXPECT_FALSE(right.RayOn());
    EXPECT_TRUE(right.TeleportOn());
    EXPECT_EQ(served, (std::vector<xr::IXRRayProvider*>{right.teleport, right.teleport}));
    EXPECT_TRUE(right.bridge->InvokeOperation("CancelTeleport"));
    // The cancel has only queued the switch-off, and no frame has passed since.
    EXPECT_TRUE(right.TeleportOn());
    Step();
    EXPECT_FALSE(right.TeleportOn());
}

TEST_F(BridgeTest, AStartAfterACancelDoesNotSaveTheTeleportRay) {
    FrameProbe& probe = Probe(right);
    right.bridge->StartTeleport();
    Step();
    probe.states.clear();
    probe.onUpdate = [&] {
        // The cancel queues the switch-off and the start does not withdraw it. The start turns the
        // pointing ray off again, so this frame ends with neither ray on.
        right.bridge->CancelTeleport();
        right.bridge->StartTeleport();
    };
    Step();
    EXPECT_EQ(probe.states, (Lines{"update ray off, teleport on", "late ray off, teleport off"}));

    // A cancel with no aim before it: the ray stays on and the teleport ray goes off.
    right.teleport->GetGameObject().SetActive(true);
    // Switched on directly and not through StartTeleport, so the bridge has not been told of any
    // aim.
    probe.states.clear();
    probe.onUpdate = [&] { right.bridge->CancelTeleport(); };
    Step();
    EXPECT_EQ(probe.states, (Lines{"update ray on, teleport on", "late ray on, teleport off"}));
}

TEST_F(BridgeTest, MissingRaysAreSkippedAndTheChangeIsStillAnnounced) {
    std::vector<xr::IXRRayProvider*> served;
    right.bridge->AddRayInteractorChanged().Add(
        [&](xr::IXRRayProvider* provider) { served.push_back(provider); });

    right.bridge->teleportInteractor.Reset();
    right.bridge->StartTeleport();
    EXPECT_FALSE(right.RayOn());
    right.bridge->CancelTeleport();
    EXPECT_TRUE(right.RayOn());
    EXPECT_FALSE(right.bridge->QueuedDeactivateTeleport()) << "nothing to switch off later";
    // A missing ray is announced as a null provider, so listeners must be ready for null in either
    // direction.
    EXPECT_EQ(served, (std::vector<xr::IXRRayProvider*>{nullptr, right.ray}));

    served.clear();
    right.bridge->teleportInteractor.Reset(right.teleport);
    right.bridge->rayInteractor.Reset();
    right.bridge->StartTeleport();
    EXPECT_TRUE(right.TeleportOn());
    // The last cancel had turned this ray on. The bridge's reference to it is now empty, so
    // StartTeleport leaves it alone.
    EXPECT_TRUE(right.RayOn()) << "not the bridge's ray any more";
    right.bridge->CancelTeleport();
    EXPECT_TRUE(right.bridge->QueuedDeactivateTeleport());
    // The teleport ray is announced first, then null in place of the pointing ray.
    EXPECT_EQ(served, (std::vector<xr::IXRRayProvider*>{right.teleport, nullptr}));
    Step();
    EXPECT_FALSE(right.TeleportOn());

    // Without the event the switching still happens.
    right.bridge->RemoveRayInteractorChanged();
    right.bridge->rayInteractor.Reset(right.ray);
    right.bridge->StartTeleport();
    EXPECT_FALSE(right.RayOn());
    EXPECT_TRUE(right.TeleportOn());
    // The list still holds the two entries from before the event was removed, so the last start
    // announced nothing to this listener.
    EXPECT_EQ(served.size(), 2u);
}

TEST_F(BridgeTest, ADisabledBridgeLeavesTheQueuedSwitchForItsNextEnabling) {
    right.bridge->StartTeleport();
    right.bridge->SetEnabled(false);
    // Called on a disabled bridge, this still queues the switch-off, but the routine that carries
    // it out needs the bridge enabled.
    right.bridge->CancelTeleport();
    Step(3);
    EXPECT_TRUE(right.TeleportOn()) << "no routine runs while disabled";
    right.bridge->SetEnabled(true);
    EXPECT_TRUE(right.TeleportOn()) << "the routine waits for the next frame";
    // The queued switch outlived three frames of being disabled and is done in the first frame
    // after the bridge is enabled again.
    Step();
    EXPECT_FALSE(right.TeleportOn());
}

}  // namespace
