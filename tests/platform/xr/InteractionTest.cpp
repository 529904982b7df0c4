/*
 * Drives interactors on a simulated hand and checks the hover, select and UI events they raise, in
 * order. Most tests place boxes, then for each frame set the hand's pose and the buttons, step the
 * scene and compare the lines taken from the event log. Taking empties the log, so an expectation
 * covers just what happened since the previous one, while hovers and selections carry over from
 * frame to frame. The last tests cover how managers are found or made, type registration and
 * allocation in steady frames.
 */
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/xr/InteractionTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/physics/SphereCollider.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/xr/RegisterXRTypes.h"
#include "tovra/platform/xr/TeleportationArea.h"
#include "tovra/platform/xr/UIButton.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRSimpleInteractable.h"

namespace xr {
namespace {

using engine::Vector3;
using Lines = std::vector<std::string>;

class InteractionTest : public testing::InteractionFixture {};

TEST_F(InteractionTest, DirectInteractorHoversWhatItTouchesNearestFirstAndSelectsWhileGripped) {
    // Positions are centres and sizes are full edges: A spans x from -0.05 to 0.05 and B from 0.15
    // to 0.25, both with their near face at z 0.95. The gap between them is narrow enough for the
    // hand to touch both at once.
    auto& a = Box("A", Vector3(0, 1, 1), Vector3(0.1f));
    a.AddComponent<XRSimpleInteractable>();
    auto& b = Box("B", Vector3(0.2f, 1, 1), Vector3(0.1f));
    b.AddComponent<XRSimpleInteractable>();
    Box("Plain", Vector3(0, 1, 1.2f), Vector3(0.1f));  // no interactable: never hovered
    auto& direct = scene.CreateObject("Direct", &hand->GetTransform());
    direct.AddComponent<XRDirectInteractor>().m_OverlapRadius = 0.1f;
    log->Watch(*direct.GetComponent<XRDirectInteractor>());

    // One frame: the inputs to set before the step and the exact lines expected from it, in order.
    struct Row {
        Vector3 hand;
        bool grip;
        bool directActive;
        Lines events;
    };
    // The rows are one running sequence and can't be reordered. At z 0.9 the 0.1 radius reaches z
    // 1.0, past A's near face, while B's nearest corner is about 0.16 away. At x 0.12 the gap to A
    // is 0.07 and to B 0.03, so both are touched and B comes first.
    const Row steps[] = {
        {Vector3(0, 1, 0), false, true, {}},
        {Vector3(0, 1, 0.9f), false, true, {"Direct hover+ A"}},
        {Vector3(0, 1, 0.9f), true, true, {"Direct select+ A"}},
        // Still gripped: the selection outlasts the touch.
        {Vector3(0, 1, 0.5f), true, true, {"Direct hover- A"}},
        {Vector3(0, 1, 0.5f), false, true, {"Direct select- A"}},
        // Between both, nearer to B (made second): B is the first target.
        {Vector3(0.12f, 1, 1), false, true, {"Direct hover+ B", "Direct hover+ A"}},
        {Vector3(0.12f, 1, 1), true, true, {"Direct select+ B"}},
        {Vector3(0.12f, 1, 1), true, true, {}},
        // Switched off: everything ends, as cancellations.
        {Vector3(0.12f, 1, 1),
         true,
         false,
         {"Direct select- B (canceled)", "Direct hover- A (canceled)",
          "Direct hover- B (canceled)"}},
        {Vector3(0.12f, 1, 1), true, false, {}},
        // On again with the grip still held: hovers and selects in the same frame.
        {Vector3(0.12f, 1, 1),
         true,
         true,
         {"Direct hover+ B", "Direct hover+ A", "Direct select+ B"}},
    };
    int index = 0;
    for (const Row& step : steps) {
        // Adds the row number to a failure message, as all rows share the same assertions.
        SCOPED_TRACE(index++);
        Hand(step.hand);
        device->Set(CommonUsages::gripButton, step.grip);
        direct.SetActive(step.directActive);
        Step();
        // Taken after both SetActive and Step, so lines raised by either count towards the row.
        EXPECT_EQ(log->Take(), step.events);
    }
}

TEST_F(InteractionTest, DirectInteractorUsesItsTriggerSphereAndIgnoresItsOwnVolume) {
    Box("A", Vector3(0, 1, 1), Vector3(0.1f)).AddComponent<XRSimpleInteractable>();
    auto& direct = scene.CreateObject("Direct", &hand->GetTransform());
    auto& sphere = direct.AddComponent<physics::SphereCollider>();
    sphere.SetRadius(0.2f);
    sphere.SetIsTrigger(true);
    // An interactable on the hand itself must not be touched by its own hand.
    direct.AddComponent<XRSimpleInteractable>();
    log->Watch(direct.AddComponent<XRDirectInteractor>());  // radius setting stays 0.1
    // From z 0.8 the 0.2 sphere reaches z 1.0 and touches A, whose near face is at 0.95. The 0.1
    // setting would end at 0.9 and touch nothing, so the hover shows that the sphere is what
    // counts.
    Hand(Vector3(0, 1, 0.8f));
    Step();
    EXPECT_EQ(log->Take(), (Lines{"Direct hover+ A"}));
}

TEST_F(InteractionTest, RayHoversOnlyWhatItHitsFirst) {
    Box("A", Vector3(0, 1, 3), Vector3(0.5f)).AddComponent<XRSimpleInteractable>();
    Box("B", Vector3(2, 1, 3), Vector3(0.5f)).AddComponent<XRSimpleInteractable>();
    Box("C", Vector3(-4, 1, 6), Vector3(0.5f)).AddComponent<XRSimpleInteractable>();
    // Stands exactly on the way to C: halfway from the hand at (0, 1, 0) to C at (-4, 1, 6) is
    // (-2, 1, 3), the centre of this box. Having no interactable, it blocks without being hovered.
    Box("Wall", Vector3(-2, 1, 3), Vector3(0.5f));
    // A trigger in front of A: rays pass through triggers unless told otherwise.
    Box("Zone", Vector3(0, 1, 1.5f), Vector3(0.5f), true).AddComponent<XRSimpleInteractable>();
    auto& ray = scene.CreateObject("Ray", &hand->GetTransform()).AddComponent<XRRayInteractor>();
    log->Watch(ray);
    // Yaw 0 looks along +z and positive yaw turns towards +x, hence x before z in atan2. B comes
    // out at about 33.7 degrees and C at about -33.7.
    const float towardB = std::atan2(2.0f, 3.0f) * engine::maths::kRadiansToDegrees;
    const float towardC = std::atan2(-4.0f, 6.0f) * engine::maths::kRadiansToDegrees;

    struct Row {
        float yaw;
        bool grip;
        Lines events;
    };
    // Hover follows the ray, but selection follows the grip: gripping on B and turning to A keeps
    // B until release, and A is taken only by a new grip.
    const Row steps[] = {
        {180, false, {}},
        {0, false, {"Ray hover+ A"}},
        {towardC, false, {"Ray hover- A"}},  // the wall stands in front of C
        {towardB, false, {"Ray hover+ B"}},
        {towardB, true, {"Ray select+ B"}},
        {0, true, {"Ray hover- B", "Ray hover+ A"}},  // B stays selected, A is not taken
        {0, false, {"Ray select- B"}},
        {0, true, {"Ray select+ A"}},
    };
    int index = 0;
    for (const Row& step : steps) {
        SCOPED_TRACE(index++);
        Hand(Vector3(0, 1, 0), step.yaw);
        device->Set(CommonUsages::gripButton, step.grip);
        Step();
        EXPECT_EQ(log->Take(), step.events);
    }

    // What it offers as a ray provider: the hit on A's near face.
    IXRRayProvider& provider = ray;
    physics::RaycastHit hit;
    ASSERT_TRUE(provider.TryGetCurrentRaycastHit(hit));
    // A's centre is at z 3 and its edge is 0.5, so its near face is at 3 - 0.25 = 2.75.
    EXPECT_NEAR(provider.RayEndPoint().z, 2.75f, 1e-3f);
    EXPECT_EQ(provider.RayEndTransform(), &scene.Find("A")->GetTransform());

    // With triggers counted, the ray ends at the zone's near face at z 1.25, well before A at
    // 2.75. The grip is still held from the last row, which is why A loses its hover but no select
    // line appears.
    ray.m_RaycastTriggerInteraction = physics::QueryTriggerInteraction::Collide;
    Step();
    // A stays selected while gripped; the zone now stops the ray.
    EXPECT_EQ(log->Take(), (Lines{"Ray hover- A", "Ray hover+ Zone"}));
}

TEST_F(InteractionTest, InteractableSwitchedOffEndsItsInteractionsAndComesBackWhenOn) {
    auto& a = Box("A", Vector3(0, 1, 3), Vector3(0.5f));
    auto& interactable = a.AddComponent<XRSimpleInteractable>();
    int heardOnInteractable = 0;
    // Adds 1 for a canceled exit and 0 for a normal one, so the count of 1 checked below shows
    // both that the interactable raises its own event and that the event carries the flag.
    interactable.selectExited.Add(
        [&](const SelectExitEventArgs& args) { heardOnInteractable += args.isCanceled ? 1 : 0; });
    auto& ray = scene.CreateObject("Ray", &hand->GetTransform()).AddComponent<XRRayInteractor>();
    log->Watch(ray);
    Hand(Vector3(0, 1, 0));
    device->Set(CommonUsages::gripButton, true);
    Step();
    EXPECT_EQ(log->Take(), (Lines{"Ray hover+ A", "Ray select+ A"}));
    EXPECT_TRUE(interactable.IsSelected());

    // There is no step before the next Take: disabling ends the selection and the hover within the
    // call itself, selection first.
    interactable.SetEnabled(false);
    EXPECT_EQ(log->Take(), (Lines{"Ray select- A (canceled)", "Ray hover- A (canceled)"}));
    EXPECT_EQ(heardOnInteractable, 1);
    Step();  // disabled, its collider still stops the ray, but nothing is hovered
    EXPECT_EQ(log->Take(), Lines{});
    interactable.SetEnabled(true);
    // The grip was never released, so the interactable is selected again without a new press.
    Step();
    EXPECT_EQ(log->Take(), (Lines{"Ray hover+ A", "Ray select+ A"}));
}

TEST_F(InteractionTest, ARemovedListenerHearsNoMore) {
    Box("A", Vector3(0, 1, 3), Vector3(0.5f)).AddComponent<XRSimpleInteractable>();
    auto& ray = scene.CreateObject("Ray", &hand->GetTransform()).AddComponent<XRRayInteractor>();
    log->Watch(ray);
    // Names the same handler and object that Watch added. The other three subscriptions stay, so
    // the exit line still arrives although the entry before it goes unheard.
    ray.hoverEntered.Remove<&testing::EventLog::OnHoverEntered>(log);
    Hand(Vector3(0, 1, 0));
    Step();
    Hand(Vector3(0, 1, 0), 180);
    Step();
    EXPECT_EQ(log->Take(), (Lines{"Ray hover- A"}));
}

// A panel with the operations its buttons call, like the calibration panel.
class Panel : public engine::Component {
public:
    std::vector<std::string> calls;
    void DescribeOperations(engine::OperationVisitor& operations) override {
        // The argument comes as a view and is stored as a string of its own, so the record doesn't
        // depend on the caller's text staying alive.
        operations("IncreaseHeight",
                   [this](std::string_view argument) { calls.emplace_back(argument); });
    }
};

TEST_F(InteractionTest, RayHoversAndPressesWorldSpaceUIButtons) {
    auto& panel = scene.CreateObject("Panel").AddComponent<Panel>();
    // The button's collider is a trigger, and the ray keeps its default setting, which passes
    // through trigger zones. The button is found all the same, so UI buttons don't depend on that
    // setting.
    auto& buttonObject = Box("Plus", Vector3(0, 1, 2), Vector3(0.5f, 0.5f, 0.05f), true);
    auto& button = buttonObject.AddComponent<UIButton>();
    button.m_OnClick.push_back({&panel, "IncreaseHeight", "0.1"});
    // Panel describes no such operation. The press must log this and still carry out the other
    // entry.
    button.m_OnClick.push_back({&panel, "Missing", ""});
    Box("Behind", Vector3(0, 1, 3), Vector3(0.5f)).AddComponent<XRSimpleInteractable>();
    auto& ray = scene.CreateObject("Ray", &hand->GetTransform()).AddComponent<XRRayInteractor>();
    log->Watch(ray);
    log->WatchUI(ray);
    // Has to exist before the first press, because the messages counted at the end are logged
    // during the rows.
    engine::LogCapture capture;

    struct Row {
        float yaw;
        bool trigger;
        Lines events;
        // A running total, not the calls of this row: it stays at 1 while the trigger is held and
        // goes to 2 at the second press.
        std::size_t calls;
    };
    const Row steps[] = {
        {0, false, {"Ray ui+ Plus"}, 0},  // the button hides what is behind it
        {0, true, {}, 1},
        {0, true, {}, 1},  // held: one press
        {0, false, {}, 1},
        {0, true, {}, 2},
        {90, false, {"Ray ui- Plus"}, 2},
        {90, true, {}, 2},  // pressing while pointing elsewhere does nothing
    };
    int index = 0;
    for (const Row& step : steps) {
        SCOPED_TRACE(index++);
        Hand(Vector3(0, 1, 0), step.yaw);
        device->Set(CommonUsages::triggerButton, step.trigger);
        Step();
        EXPECT_EQ(log->Take(), step.events);
        EXPECT_EQ(panel.calls.size(), step.calls);
    }
    EXPECT_EQ(panel.calls.front(), "0.1");
    // One entry from the hover in the first row and one from its end in the sixth. Comparing
    // addresses proves that both events carry the button's own object, which the names in the log
    // can't.
    ASSERT_EQ(log->uiObjects.size(), 2u);
    EXPECT_EQ(log->uiObjects[0], &buttonObject);
    EXPECT_EQ(log->uiObjects[1], &buttonObject);
    // Two presses, each reporting the missing operation once; holding the trigger adds no further
    // message.
    EXPECT_EQ(capture.Count("UIButton 'Plus': 'Panel' has no operation 'Missing'"), 2u);

    // Pointed at again, then the ray's object goes off: the UI hover ends with it.
    Hand(Vector3(0, 1, 0));
    Step();
    // Again without a step: the hover's end is raised inside SetActive, so one Take returns the
    // entry from the step and the exit from this call.
    ray.GetGameObject().SetActive(false);
    EXPECT_EQ(log->Take(), (Lines{"Ray ui+ Plus", "Ray ui- Plus"}));
    EXPECT_FALSE(button.IsHovered());
}

TEST_F(InteractionTest, TeleportDestinationsAnswerOnlyTeleportRays) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20)).AddComponent<TeleportationArea>();
    auto& pointing =
        scene.CreateObject("Ray", &hand->GetTransform()).AddComponent<XRRayInteractor>();
    auto& teleport =
        scene.CreateObject("Teleport", &hand->GetTransform()).AddComponent<XRRayInteractor>();
    // Makes this ray select with the stick pushed forward instead of the grip, and lets it answer
    // to teleport destinations. The other ray keeps the default on the same hand, so both point at
    // the same spot.
    teleport.m_SelectInput = RaySelectInput::Teleport;
    log->Watch(pointing);
    log->Watch(teleport);
    // Positive pitch looks down. The floor's top is at y 0 (centre -0.5, height 1), so from height
    // 1 at 45 degrees the rays meet it at z 1, well inside the area.
    Hand(Vector3(0, 1, 0), 0, 45);
    // The grip is held to show that it selects nothing here: not for the pointing ray, which
    // ignores the floor, nor for the teleport ray, which waits for the stick.
    device->Set(CommonUsages::gripButton, true);
    Step();
    EXPECT_EQ(log->Take(), (Lines{"Teleport hover+ Floor"}));
    device->Set(CommonUsages::primary2DAxis, engine::Vector2(0, 0.9f));
    Step();
    EXPECT_EQ(log->Take(), (Lines{"Teleport select+ Floor"}));
}

TEST_F(InteractionTest, InteractorsWithoutAManagerGetOne) {
    // A scene of its own, because the fixture's already has a manager.
    engine::Scene other;
    auto& object = other.CreateObject("Ray");
    object.AddComponent<XRRayInteractor>();
    // Adding the interactor doesn't make a manager yet; that happens in the first step. This
    // leaves room for one that is created later in the same load, as the next test does.
    EXPECT_EQ(XRInteractionManager::FindIn(other), nullptr);
    other.Step(1.0f / 90.0f);
    XRInteractionManager* made = XRInteractionManager::FindIn(other);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Interactors().size(), 1u);
}

TEST_F(InteractionTest, InteractorsLoadedBeforeTheManagerJoinIt) {
    engine::Scene other;
    // Declared outside the block, because the batch must end at the closing brace, before the
    // step, while the pointer is needed after it.
    XRInteractionManager* loaded = nullptr;
    {
        auto batch = other.BatchCreation();  // as a scene file loads
        other.CreateObject("Ray").AddComponent<XRRayInteractor>();
        loaded = &other.CreateObject("Manager").AddComponent<XRInteractionManager>();
    }
    other.Step(1.0f / 90.0f);
    EXPECT_EQ(XRInteractionManager::FindIn(other), loaded);
    EXPECT_EQ(loaded->Interactors().size(), 1u);
    EXPECT_EQ(other.Find("XR Interaction Manager"), nullptr);  // no second one made
}

TEST(RegisterXRTypes, EveryComponentIsNamed) {
    scenefile::TypeRegistry registry;
    RegisterXRTypes(registry);
    const char* names[] = {"XROrigin",
                           "TrackedPoseDriver",
                           "ActionBasedController",
                           "XRInteractionManager",
                           "XRDirectInteractor",
                           "XRRayInteractor",
                           "XRSimpleInteractable",
                           "TeleportationArea",
                           "TeleportationAnchor",
                           "TeleportationProvider",
                           "UIButton"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto made = registry.Create(name);
        ASSERT_NE(made, nullptr);
        // Goes back from the created object to its entry, so a name registered with another type's
        // factory shows up as a mismatch and not just as some object that isn't null.
        const scenefile::TypeInfo* info = registry.FindOf(*made);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, name);
        EXPECT_TRUE(info->isComponent);
    }
}

}  // namespace
}  // namespace xr

namespace xr {
namespace {

TEST_F(InteractionTest, SteadyFramesDoNotAllocate) {
    Box("A", Vector3(0, 1, 3), Vector3(0.5f)).AddComponent<XRSimpleInteractable>();
    Box("B", Vector3(0, 1, 0.1f), Vector3(0.1f)).AddComponent<XRSimpleInteractable>();
    auto& ray = scene.CreateObject("Ray", &hand->GetTransform()).AddComponent<XRRayInteractor>();
    auto& direct = scene.CreateObject("Direct", &hand->GetTransform());
    direct.AddComponent<XRDirectInteractor>().m_OverlapRadius = 0.2f;
    log->Watch(ray);
    Hand(Vector3(0, 1, 0));
    device->Set(CommonUsages::gripButton, true);
    // Lets the hovers and selections begin before counting, since starting an interaction also
    // writes to the event log, which may allocate.
    Step(3);
    // Makes sure both interactors are holding something, so that the zero below is measured on
    // busy frames and not on idle ones.
    ASSERT_EQ(ray.InteractablesSelected().size(), 1u);
    ASSERT_EQ(direct.GetComponent<XRDirectInteractor>()->InteractablesSelected().size(), 1u);
    // Counts from here on, which leaves out the allocations of the set-up; the ten frames together
    // must make none.
    testing_support::AllocationCounter counter;
    Step(10);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace xr
