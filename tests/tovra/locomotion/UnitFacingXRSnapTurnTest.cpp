/*
 * Feeds stick positions and button presses frame by frame to two units that turn a character in
 * fixed steps, and checks rotation, position, log and turn reports. Both units take one step per
 * push and need the stick to come back before the next. The first yaws about a pivot; the 6DOF
 * unit yaws, pitches or rolls about the character's own axes and also has a timed reset, during
 * which the stick is not read.
 */
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/tovra/locomotion/MovementFixture.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn6DOF.h"
#include "tovra/platform/characters/GetGameObjectInstance.h"
#include "tovra/platform/characters/GetGameObjectSelf.h"
#include "tovra/platform/characters/UnitPlayerIdle.h"

namespace {

using locomotion_testing::Near;
using locomotion_testing::SameRotation;
using tovra::UnitFacingXRSnapTurn;
using tovra::UnitFacingXRSnapTurn6DOF;
using tovra::XRButtons;

// Left turns come out negative, so two steps to the left read as -30 and not 330.
float SignedYaw(const engine::Transform& transform) {
    engine::Vector3 forward = transform.Forward();
    return std::atan2(forward.x, forward.z) * engine::maths::kRadiansToDegrees;
}

// The character is its own pivot here, so a step turns it in place. A test that needs another
// pivot replaces the property after Make.
class SnapTurnTest : public locomotion_testing::MovementFixture {
protected:
    UnitFacingXRSnapTurn& Make() {
        auto facing = std::make_unique<UnitFacingXRSnapTurn>();
        unit = facing.get();
        unit->pivot =
            characters::PropertyGetGameObject(std::make_unique<characters::GetGameObjectSelf>());
        MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(), std::move(facing));
        return *unit;
    }

    UnitFacingXRSnapTurn* unit = nullptr;
};

TEST_F(SnapTurnTest, StepsOnceEachTimeTheStickLeavesTheBand) {
    struct Case {
        const char* what;
        std::vector<engine::Vector2> sticks;
        std::vector<float> yawAfterEach;
    };
    // A step needs the stick inside the 0.5 band on one frame and outside it on the next. Arriving
    // at exactly 0.5 already ends the inside state, so 0, 0.5, 0.6 gives no step at all, whereas
    // 0.45 followed by 0.6 does. Going from 0.8 to -0.8 between two frames never passes through
    // the band and gives no second step.
    const Case cases[] = {
        {"held out steps once",
         {{0, 0}, {0.8f, 0}, {0.8f, 0}, {0.8f, 0}, {0, 0}},
         {0, 15, 15, 15, 15}},
        {"straight across gives no second step", {{0, 0}, {0.8f, 0}, {-0.8f, 0}}, {0, 15, 15}},
        {"exactly at the band neither steps nor re-arms",
         {{0, 0}, {0.5f, 0}, {0.6f, 0}},
         {0, 0, 0}},
        {"back inside re-arms", {{0, 0}, {0.6f, 0}, {0.45f, 0}, {0.6f, 0}}, {0, 15, 15, 30}},
        {"left", {{0, 0}, {-0.9f, 0}, {0, 0}, {-0.9f, 0}}, {0, -15, -15, -30}},
        {"the vertical axis is ignored", {{0, 0}, {0, 1}, {0.3f, -1}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        // Every step is also reported, with its signed angle, for tools that follow turns.
        float reported = 0.0f;
        // The sum of the reported angles must equal the last yaw, so a missing, doubled or wrongly
        // signed report shows up. The lambda refers to a local of this loop pass, and the
        // character is destroyed before that local goes.
        unit->turnReported.Add([&reported](const tovra::TurnReport& report) {
            EXPECT_EQ(report.kind, tovra::TurnReport::Kind::SnapStep);
            EXPECT_STREQ(report.axis, "yaw");
            reported += report.degrees;
        });
        for (std::size_t frame = 0; frame < c.sticks.size(); ++frame) {
            Stick(c.sticks[frame].x, c.sticks[frame].y);
            Frames(1);
            EXPECT_NEAR(SignedYaw(Root()), c.yawAfterEach[frame], 1e-3f) << "frame " << frame;
        }
        EXPECT_NEAR(reported, c.yawAfterEach.back(), 1e-3f);
        scene.DestroyImmediate(character->GetGameObject());
    }
}

TEST_F(SnapTurnTest, AStepAboutAPivotAheadMovesTheCharacterOnTheCircle) {
    Make();
    engine::GameObject& ahead = scene.CreateObject("Ahead");
    ahead.GetTransform().SetPosition({0, 0, 1});
    auto getter = std::make_unique<characters::GetGameObjectInstance>();
    getter->m_GameObject.Reset(&ahead);
    unit->pivot = characters::PropertyGetGameObject(std::move(getter));

    // No centred frame comes first, so a new unit must start out ready to step. The offset from
    // the pivot, (0, 0, -1), turns by 15 degrees to (-0.259, 0, -0.966), which puts the character
    // at (-0.259, 0, 0.034), still 1 away from the pivot.
    Stick(0.8f, 0);
    Frames(1);
    const float radians = 15.0f * engine::maths::kDegreesToRadians;
    EXPECT_TRUE(Near(Root().Position(), {-std::sin(radians), 0, 1 - std::cos(radians)}));
    EXPECT_NEAR(glm::length(Root().Position() - engine::Vector3(0, 0, 1)), 1.0f, 1e-5f);
    EXPECT_NEAR(SignedYaw(Root()), 15.0f, 1e-3f);
}

TEST_F(SnapTurnTest, DefaultsAndAMissingPivot) {
    UnitFacingXRSnapTurn defaults;
    EXPECT_EQ(defaults.ToString(), "Input Direction");
    EXPECT_EQ(defaults.snapAngle, 15.0f);
    EXPECT_EQ(defaults.snapDeadzone, 0.5f);
    EXPECT_EQ(defaults.GetDefaultDirection(), engine::Vector3(0.0f));
    EXPECT_EQ(defaults.pivot.Get(characters::Args()), nullptr);

    MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(),
                  std::make_unique<UnitFacingXRSnapTurn>());
    // Out, centre, out makes two pushes that would each step, yet the missing pivot is reported
    // once.
    for (float x : {0.9f, 0.0f, 0.9f}) {
        Stick(x, 0);
        Frames(1);
    }
    EXPECT_TRUE(SameRotation(Root().Rotation(), engine::maths::Identity()));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"UnitFacingXRSnapTurn: the scene must set "
                                                     "pivot; the stick does not turn the "
                                                     "character"}));
}

// Primary starts the reset and secondary toggles roll. This unit gets no pivot, since its steps
// leave the position alone.
class SnapTurn6DOFTest : public locomotion_testing::MovementFixture {
protected:
    UnitFacingXRSnapTurn6DOF& Make(engine::Quaternion rotation = engine::maths::Identity()) {
        auto facing = std::make_unique<UnitFacingXRSnapTurn6DOF>();
        unit = facing.get();
        unit->resetRotationInput = tovra::InputXRButtonPress::Create(XRButtons::PrimaryButton);
        unit->toggleRollInput = tovra::InputXRButtonPress::Create(XRButtons::SecondaryButton);
        MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(), std::move(facing), rotation);
        return *unit;
    }

    UnitFacingXRSnapTurn6DOF* unit = nullptr;
};

TEST_F(SnapTurn6DOFTest, StepsAboutTheCharactersOwnAxes) {
    struct Case {
        const char* what;
        engine::Vector3 startEuler;
        bool rollMode;
        std::vector<engine::Vector2> sticks;
        engine::Vector3 stepEuler;
        int steps;
    };
    // The stick's angle picks the axis: 45 and 135 degrees still count as horizontal, while (0.3,
    // 0.6), at 63.4 degrees, is vertical. A small push is enough, as 0.2 steps and 0.09 does not.
    // Pushing forward pitches by -15, which raises the nose, and in roll mode the horizontal axis
    // rolls instead of yawing.
    const Case cases[] = {
        {"near the centre re-arms, then a yaw", {}, false, {{0.09f, 0}, {0.2f, 0}}, {0, 15, 0}, 1},
        {"held forward pitches once, forward up",
         {},
         false,
         {{0, 1}, {0, 1}, {0, 1}},
         {-15, 0, 0},
         1},
        {"back pitches forward down", {}, false, {{0, -1}}, {15, 0, 0}, 1},
        {"45 degrees is horizontal", {}, false, {{0.5f, 0.5f}}, {0, 15, 0}, 1},
        {"135 degrees is horizontal, to the left", {}, false, {{-0.5f, 0.5f}}, {0, -15, 0}, 1},
        {"63.4 degrees is vertical", {}, false, {{0.3f, 0.6f}}, {-15, 0, 0}, 1},
        {"roll mode rolls", {}, true, {{1, 0}}, {0, 0, 15}, 1},
        {"re-armed at the centre", {}, false, {{1, 0}, {0, 0}, {1, 0}}, {0, 15, 0}, 2},
        {"about the tilted up axis", {-15, 0, 0}, false, {{1, 0}}, {0, 15, 0}, 1},
        {"about the turned forward axis", {0, 70, 0}, true, {{-1, 0}}, {0, 0, -15}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Quaternion start = engine::maths::Euler(c.startEuler);
        Make(start);
        Root().SetPosition({1, 2, 3});
        unit->isRollMode = c.rollMode;
        for (engine::Vector2 stick : c.sticks) {
            Stick(stick.x, stick.y);
            Frames(1);
        }
        engine::Quaternion expected = start;
        for (int i = 0; i < c.steps; ++i) {
            // Multiplying on the right applies the step in the character's own frame; two yaw
            // steps of 15 add up to 30.
            expected = expected * engine::maths::Euler(c.stepEuler);
        }
        EXPECT_TRUE(SameRotation(Root().Rotation(), expected));
        EXPECT_TRUE(Near(Root().Position(), {1, 2, 3})) << "a step does not move the character";
        scene.DestroyImmediate(character->GetGameObject());
    }

    // The step is taken in the character's own frame, not the world's.
    Make(engine::maths::Euler(-15, 0, 0));
    Stick(1, 0);
    Frames(1);
    // This is the result a step about world up would give. It lies only about 4 degrees from the
    // right one, so the comparison uses a tight tolerance.
    EXPECT_FALSE(SameRotation(Root().Rotation(),
                              engine::maths::Euler(0, 15, 0) * engine::maths::Euler(-15, 0, 0),
                              1e-4f));
}

TEST_F(SnapTurn6DOFTest, TheResetAndTheRollToggle) {
    const engine::Quaternion tilted = engine::maths::Euler(20, 50, -30);
    Make(tilted);
    const engine::Quaternion upright =
        engine::maths::AngleAxis(engine::maths::Yaw(tilted), engine::maths::kUp);
    std::vector<tovra::TurnReport::Kind> reports;
    unit->turnReported.Add(
        [&reports](const tovra::TurnReport& report) { reports.push_back(report.kind); });

    // A push made just before the reset leaves the stick disarmed through it.
    Stick(1, 0);
    Button(xr::CommonUsages::primaryButton, true);
    // Button and stick both act in this frame: the reset starts first, then the push still takes
    // its step and clears joystickReset. The step's 15 degrees do not last, because the reset ends
    // at the heading of tilted.
    Frames(1);
    ASSERT_TRUE(unit->resetting);
    ASSERT_FALSE(unit->joystickReset);
    Stick(0, 0);
    // The reset lasts 0.5 s, or 25 frames of 0.02 s, so after 24 it is still running.
    Frames(24);
    EXPECT_TRUE(unit->resetting);
    EXPECT_FALSE(unit->joystickReset) << "the stick is not read while resetting";
    Frames(1);
    EXPECT_FALSE(unit->resetting);
    EXPECT_TRUE(SameRotation(Root().Rotation(), upright));

    Button(xr::CommonUsages::primaryButton, false);
    Frames(1);
    EXPECT_TRUE(unit->joystickReset);

    Press(xr::CommonUsages::secondaryButton);
    EXPECT_TRUE(unit->isRollMode);
    EXPECT_TRUE(unit->InvokeOperation("ToggleRoll"));
    EXPECT_FALSE(unit->isRollMode);
    EXPECT_TRUE(log.lines.empty()) << "the snap unit's toggle logs nothing";

    unit->resetDuration = 0.0f;
    Root().SetRotation(tilted);
    // With a duration of zero the call itself finishes the reset, with no frame in between.
    EXPECT_TRUE(unit->InvokeOperation("ResetRotation"));
    EXPECT_FALSE(unit->resetting);
    EXPECT_TRUE(SameRotation(Root().Rotation(), upright));
    using Kind = tovra::TurnReport::Kind;
    // The order shows the reset reported ahead of the step taken in the same frame. A timed reset
    // gives one report, not a second one when it ends.
    EXPECT_EQ(reports, (std::vector<Kind>{Kind::Reset, Kind::SnapStep, Kind::RollToggle,
                                          Kind::RollToggle, Kind::Reset}));
}

TEST_F(SnapTurn6DOFTest, Defaults) {
    UnitFacingXRSnapTurn6DOF defaults;
    EXPECT_EQ(defaults.ToString(), "Input Direction");
    EXPECT_EQ(defaults.resetDuration, 0.5f);
    EXPECT_EQ(defaults.snapAngle, 15.0f);
    EXPECT_TRUE(defaults.joystickReset);
    EXPECT_FALSE(defaults.isRollMode);
    EXPECT_FALSE(defaults.resetting);
    // Four zeros are not a rotation, not even the identity.
    EXPECT_EQ(defaults.resetStart, engine::Quaternion(0, 0, 0, 0));
    EXPECT_EQ(defaults.resetTimer, 0.0f);
    EXPECT_NE(defaults.Axonometry(), nullptr);
    for (const characters::InputPropertyButton* input :
         {&defaults.resetRotationInput, &defaults.toggleRollInput}) {
        auto* press = dynamic_cast<tovra::InputXRButtonPress*>(input->Source());
        ASSERT_NE(press, nullptr);
        EXPECT_EQ(press->m_Button, XRButtons::GripButton);
        EXPECT_EQ(press->controller, tovra::WhichController::Right);
    }
}

}  // namespace
