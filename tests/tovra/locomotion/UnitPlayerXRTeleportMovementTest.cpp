/*
 * Tests the unit that turns a stick push into aiming a teleport and a return to rest into ending
 * it. A scripted stick feeds the unit, the unit switches its hand between the pointing and the
 * teleport ray, and the hand's change event is written down as words. Each test compares those
 * words frame by frame, so both a missing switch and a repeated one show up. A final test uses the
 * unit's own default input with simulated controllers instead.
 */
#include "tovra/locomotion/units/UnitPlayerXRTeleportMovement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tovra/interaction/HandTestSupport.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/InputValueVector2Base.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace {

using engine::Vector2;
using hand_testing::Lines;
using tovra::TovraInteractorManager;
using tovra::UnitPlayerXRTeleportMovement;

// A stick whose value the test sets, counting what its slot forwards to it.
class ScriptedStick : public characters::InputValueVector2Base {
public:
    Vector2 value{0.0f};
    int startups = 0;
    int updates = 0;
    int reads = 0;
    int disposals = 0;

    // Passes the call on to the base class before counting, so the stick is set up like any other
    // input source.
    void OnStartup(const characters::InputContext& context) override {
        InputValueVector2Base::OnStartup(context);
        ++startups;
    }
    void OnUpdate() override { ++updates; }
    void OnDispose() override {
        InputValueVector2Base::OnDispose();
        ++disposals;
    }
    Vector2 Read() override {
        ++reads;
        return value;
    }
};

// A player character whose player unit is the teleport movement, aiming with a hand whose
// bridge notes each switch ("start" when the teleport ray serves, "cancel" when the pointing
// ray does).
class TeleportUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Holds back the start-up of what is created here until the function ends, so the hand and
        // the unit have their references by then.
        auto batch = scene.BatchCreation();
        engine::GameObject& handObject = scene.CreateObject("Right Controller");
        auto& ray = scene.CreateObject("Ray", &handObject.GetTransform())
                        .AddComponent<xr::XRRayInteractor>();
        auto& direct = scene.CreateObject("Direct", &handObject.GetTransform())
                           .AddComponent<xr::XRDirectInteractor>();
        engine::GameObject& teleportObject =
            scene.CreateObject("Teleport", &handObject.GetTransform());
        auto& teleport = teleportObject.AddComponent<xr::XRRayInteractor>();
        // The teleport ray starts switched off, as the unit is not aiming yet; a later test reads
        // this object's active state to see whether the aim is on.
        teleportObject.SetActive(false);
        hand = &handObject.AddComponent<TovraInteractorManager>();
        hand->rayInteractor.Reset(&ray);
        hand->directInteractor.Reset(&direct);
        hand->teleportInteractor.Reset(&teleport);
        teleportRay = &teleportObject;
        hand->AddRayInteractorChanged().Add([this, &teleport](xr::IXRRayProvider* serving) {
            calls.push_back(serving == &teleport ? "start" : "cancel");
        });

        character = &scene.CreateObject("Player").AddComponent<characters::Character>();
        character->isPlayer = true;
        auto owned = std::make_unique<UnitPlayerXRTeleportMovement>();
        unit = owned.get();
        auto source = std::make_unique<ScriptedStick>();
        // The slot owns the source after the move, so the test keeps a plain pointer for setting
        // values and reading counts.
        stick = source.get();
        unit->movementInput.SetSource(std::move(source));
        unit->teleportAimHand.Reset(hand);
        character->SetPlayer(std::move(owned));
    }

    // One frame with the stick at s; "-" when the unit called nothing, else its calls.
    std::string Frame(Vector2 s) {
        stick->value = s;
        // Cleared before the step, so the result holds this frame's switches only. Two in one
        // frame would read like \"start+cancel\" rather than hide each other.
        calls.clear();
        scene.Step(1.0f / 90.0f);
        if (calls.empty()) {
            return "-";
        }
        std::string joined;
        for (const std::string& call : calls) {
            joined += (joined.empty() ? "" : "+") + call;
        }
        return joined;
    }

    // Declared before the scene and so destroyed after it: messages from the scene's teardown
    // still find the capture in place.
    engine::LogCapture log;
    engine::Scene scene;
    TovraInteractorManager* hand = nullptr;
    engine::GameObject* teleportRay = nullptr;
    characters::Character* character = nullptr;
    UnitPlayerXRTeleportMovement* unit = nullptr;
    ScriptedStick* stick = nullptr;
    Lines calls;
};

struct StickCase {
    const char* what;
    float deadZone;
    std::vector<Vector2> frames;
    Lines expected;  // per frame
};

TEST_F(TeleportUnitTest, EachAxisIsTestedOnItsOwnAndStrictly) {
    // An aim starts when either axis goes beyond the dead zone and ends when both are strictly
    // inside it; exactly on the edge, the state stays as it is. (0.08, 0.08) does not start
    // although its length of 0.113 exceeds 0.1, because the axes are compared singly. With a dead
    // zone of 0 no value is strictly inside, so an aim never ends.
    const std::vector<StickCase> cases = {
        {"pushed for three frames, then let go",
         0.1f,
         {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}},
         {"start", "-", "-", "cancel"}},
        {"both axes inside though the length is 0.113", 0.1f, {{0.08f, 0.08f}}, {"-"}},
        {"an axis exactly at the dead zone neither starts nor ends",
         0.1f,
         {{0.1f, 0}, {0, 0.5f}, {0.1f, 0}, {0, -0.1f}, {0.05f, 0}},
         {"-", "start", "-", "-", "cancel"}},
        {"either sign, either axis",
         0.1f,
         {{-0.5f, 0}, {0.05f, -0.05f}, {0, -0.11f}, {0, 0}},
         {"start", "cancel", "start", "cancel"}},
        {"dead zone 0: any deflection starts and nothing ends",
         0.0f,
         {{0, 0.01f}, {0, 0}, {0, 0}},
         {"start", "-", "-"}},
    };
    for (const StickCase& c : cases) {
        unit->deadZone = c.deadZone;
        // Resets the unit's flag only, not the hand. The one case that finishes while still aiming
        // is the last in the table, so no other case inherits its ray.
        unit->teleporting = false;
        Lines got;
        for (Vector2 s : c.frames) {
            got.push_back(Frame(s));
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // The stick only aims; it never becomes a direction to walk in.
    EXPECT_EQ(unit->InputDirection(), engine::Vector3(0.0f));
}

TEST_F(TeleportUnitTest, ALostControlEndsTheAimWithoutReadingTheStick) {
    EXPECT_EQ(Frame({0, 0.5f}), "start");
    // The stick stays pushed in both frames that follow, so the cancel comes from the lost
    // control. It comes once: the second frame has no aim left to end.
    unit->SetIsControllable(false);
    int readsBefore = stick->reads;
    EXPECT_EQ(Frame({0, 0.5f}), "cancel");
    EXPECT_EQ(Frame({0, 0.5f}), "-");
    EXPECT_EQ(stick->reads, readsBefore);
}

TEST_F(TeleportUnitTest, WhenNotThePlayerNothingChangesAndTheInputStillTicks) {
    EXPECT_EQ(Frame({0, 0.5f}), "start");
    character->isPlayer = false;
    // A direction other than zero, so that finding zero below shows the unit cleared it.
    unit->SetInputDirection(engine::Vector3(1, 0, 0));
    int updatesBefore = stick->updates;
    // For the player, a centred stick would end the aim here; the next frame's push would then
    // start a new one.
    EXPECT_EQ(Frame({0, 0}), "-");
    EXPECT_EQ(Frame({0.9f, 0}), "-");
    EXPECT_TRUE(unit->teleporting) << "the aim in progress stays on";
    EXPECT_EQ(unit->InputDirection(), engine::Vector3(0.0f));
    // One update for each of the two frames: the slot keeps its source running even while the unit
    // ignores the value.
    EXPECT_EQ(stick->updates, updatesBefore + 2);
    EXPECT_EQ(stick->startups, 1);

    character->isPlayer = true;
    EXPECT_EQ(Frame({0, 0}), "cancel");
    scene.DestroyImmediate(character->GetGameObject());
    EXPECT_EQ(stick->disposals, 1);
}

TEST_F(TeleportUnitTest, DisablingKeepsTheAimAndAsksTheMotionToStop) {
    EXPECT_EQ(Frame({0, 0.5f}), "start");
    // No request may be held yet, or the one found after disabling would prove nothing.
    ASSERT_FALSE(character->Motion()->HasHeldRequest());
    calls.clear();
    character->SetEnabled(false);
    EXPECT_TRUE(character->Motion()->HasHeldRequest());
    EXPECT_EQ(character->Motion()->HeldPriority(), 0);
    EXPECT_EQ(character->Motion()->MoveDirection(), engine::Vector3(0.0f));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(teleportRay->ActiveSelf());
    EXPECT_TRUE(unit->teleporting);

    character->SetEnabled(true);
    // The aim outlived the disabled time, so the first frame with the stick at rest ends it as
    // usual.
    EXPECT_EQ(Frame({0, 0}), "cancel");
}

TEST_F(TeleportUnitTest, WithoutAnAimingHandTheAuthorIsToldOnce) {
    unit->teleportAimHand.Reset();
    EXPECT_EQ(Frame({0, 0.5f}), "-");
    // The flag follows the stick even without a hand to switch, so the push after the rest is a
    // second attempt, and it must not log again.
    EXPECT_TRUE(unit->teleporting);
    EXPECT_EQ(Frame({0, 0}), "-");
    EXPECT_EQ(Frame({0, 0.5f}), "-");
    // Compares the whole log, so any other message would fail the test too.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "XR Teleport Movement: teleportAimHand is not set; the stick "
                               "cannot switch a hand to its teleport ray"}));
}

TEST(TeleportUnitDefaultsTest, TheRightJoystickAimsAndItsFirstReadIsNothing) {
    engine::Scene scene;
    auto& registry = xr::InputDevices::Of(scene).Simulated();
    xr::SimulatedDevice& right = registry.Connect("Right", hand_testing::kRightController);
    xr::SimulatedDevice& left = registry.Connect("Left", hand_testing::kLeftController);
    right.Set(xr::CommonUsages::primary2DAxis, Vector2(0, 0.9f));
    // The left stick rests while the right one is pushed, so a start can only come from the right.
    left.Set(xr::CommonUsages::primary2DAxis, Vector2(0, 0));

    engine::GameObject& handObject = scene.CreateObject("Hand");
    auto& hand = handObject.AddComponent<TovraInteractorManager>();
    int starts = 0;
    hand.AddRayInteractorChanged().Add([&](xr::IXRRayProvider*) { ++starts; });
    auto owned = std::make_unique<UnitPlayerXRTeleportMovement>();
    // Keeps the unit within reach after ownership passes to the character below.
    UnitPlayerXRTeleportMovement& unit = *owned;
    EXPECT_EQ(unit.ToString(), "Directional");
    EXPECT_EQ(unit.deadZone, 0.1f);
    auto* joystick =
        dynamic_cast<tovra::InputValueXRControllerJoystick*>(unit.movementInput.Source());
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->controller, tovra::WhichController::Right);
    unit.teleportAimHand.Reset(&hand);
    {
        // The inner scope ends the batch before the first step, so the character is complete when
        // its first frame runs.
        auto batch = scene.BatchCreation();
        auto& character = scene.CreateObject("Player").AddComponent<characters::Character>();
        character.isPlayer = true;
        character.SetPlayer(std::move(owned));
    }
    scene.Step(1.0f / 90.0f);
    EXPECT_EQ(starts, 0) << "the first read only finds the controller";
    scene.Step(1.0f / 90.0f);
    EXPECT_EQ(starts, 1);
    registry.Clear();
}

}  // namespace
