/*
 * Drives two turning units with simulated stick, button and frame input and checks where the
 * character ends up facing. Each fixture's Make hands a new unit to a character and keeps a raw
 * pointer, so that settings can still change afterwards. The plain unit proposes a direction that
 * the character then turns toward over several frames. The 6DOF unit turns by a fixed rate about a
 * pivot, with a roll mode and a timed reset to upright. The last test repeats the essentials on
 * the player rig.
 */
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tovra/locomotion/DriverFixture.h"
#include "tests/tovra/locomotion/MovementFixture.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn6DOF.h"
#include "tovra/platform/characters/GetGameObjectInstance.h"
#include "tovra/platform/characters/GetGameObjectSelf.h"
#include "tovra/platform/characters/UnitPlayerIdle.h"

namespace {

using locomotion_testing::Near;
using locomotion_testing::SameRotation;
using tovra::UnitFacingXRSmoothTurn;
using tovra::UnitFacingXRSmoothTurn6DOF;
using tovra::XRButtons;

characters::PropertyGetGameObject GetterOf(engine::GameObject& object) {
    auto getter = std::make_unique<characters::GetGameObjectInstance>();
    getter->m_GameObject.Reset(&object);
    return characters::PropertyGetGameObject(std::move(getter));
}

// Measures the heading from world +z, positive toward +x, within -180 to 180: a forward of (1, 0,
// 0) gives atan2(1, 0), which is 90. The height of the forward vector plays no part.
float SignedYaw(const engine::Transform& transform) {
    engine::Vector3 forward = transform.Forward();
    return std::atan2(forward.x, forward.z) * engine::maths::kRadiansToDegrees;
}

class SmoothTurnTest : public locomotion_testing::MovementFixture {
protected:
    UnitFacingXRSmoothTurn& Make(float sensitivity = 1.0f) {
        auto facing = std::make_unique<UnitFacingXRSmoothTurn>();
        // The raw pointer has to be taken before the move, since facing is null once the character
        // owns the unit.
        unit = facing.get();
        pivot = &scene.CreateObject("Pivot");
        unit->pivot = GetterOf(*pivot);
        unit->sensitivity = sensitivity;
        // Turned 30 degrees, so that "keeps its facing" differs from "faces world forward".
        MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(), std::move(facing),
                      engine::maths::Euler(0, 30, 0));
        return *unit;
    }

    UnitFacingXRSmoothTurn* unit = nullptr;
    engine::GameObject* pivot = nullptr;
};

TEST_F(SmoothTurnTest, ProposesTheDeadZonedStickInThePivotsFrame) {
    struct Case {
        const char* what;
        float sensitivity;
        engine::Vector3 pivotEuler;
        engine::Vector2 stick;
        bool keepsFacing;
        engine::Vector3 proposal;
    };
    // The rows pin down the order of the calculation. Sensitivity comes first: 0.3 scaled by 2
    // gives 0.6 and passes the 0.5 dead zone. The dead zone works on each axis alone, as (0.4,
    // 0.4) is rejected although its length is about 0.57, and 0.5 itself still counts as inside.
    // The pivot's forward is flattened but not stretched back to length 1, so a pitch of 60
    // degrees leaves cos 60 = 0.5, while the 0.09 left at 85 degrees counts as no direction.
    const Case cases[] = {
        {"both axes inside the dead zone", 1, {0, 0, 0}, {0.4f, 0.4f}, true, {}},
        {"right, level pivot", 1, {0, 0, 0}, {0.6f, 0}, false, {0.6f, 0, 0}},
        {"scaled past the dead zone", 2, {0, 0, 0}, {0.3f, 0}, false, {0.6f, 0, 0}},
        {"exactly at the dead zone", 1, {0, 0, 0}, {0.5f, 0}, true, {}},
        {"forward, pivot turned right", 1, {0, 90, 0}, {0, 1}, false, {1, 0, 0}},
        {"pivot nearly straight down", 1, {85, 0, 0}, {0, 1}, true, {}},
        {"pivot pitched, not normalised", 1, {60, 0, 0}, {0, 1}, false, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.sensitivity);
        pivot->GetTransform().SetRotation(engine::maths::Euler(c.pivotEuler));
        Stick(c.stick.x, c.stick.y);
        // Without a usable direction the unit proposes the root's current forward and not a zero
        // vector, so the expected value is read from the root.
        const engine::Vector3 forward = Root().Forward();
        const engine::Vector3 proposal = unit->GetDefaultDirection();
        EXPECT_TRUE(Near(proposal, c.keepsFacing ? forward : c.proposal));
        if (c.keepsFacing) {
            Frames(10);
            EXPECT_NEAR(SignedYaw(Root()), 30.0f, 1e-3f) << "the character keeps its facing";
        }
        scene.DestroyImmediate(character->GetGameObject());
    }
}

// With a level pivot, stick right means world +x, a yaw of 90. One frame must land strictly
// between that and the starting 30; a hundred more must close the gap to half a degree.
TEST_F(SmoothTurnTest, TheFrameworkTurnsTheCharacterTowardTheStick) {
    Make();
    Stick(0.6f, 0);
    Frames(1);
    const float afterOne = SignedYaw(Root());
    EXPECT_GT(afterOne, 30.0f);
    EXPECT_LT(afterOne, 90.0f) << "smoothly, not at once";
    Frames(100);
    EXPECT_NEAR(SignedYaw(Root()), 90.0f, 0.5f);
}

// The pivot property is left as constructed. A full stick held for five frames gives five chances
// to report, yet exactly one log line is allowed and the yaw must stay at 30.
TEST_F(SmoothTurnTest, AMissingPivotIsReportedOnceAndTurnsNothing) {
    auto facing = std::make_unique<UnitFacingXRSmoothTurn>();
    EXPECT_EQ(facing->ToString(), "Input Direction");
    EXPECT_NE(facing->Axonometry(), nullptr);
    MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(), std::move(facing),
                  engine::maths::Euler(0, 30, 0));
    Stick(1, 0);
    Frames(5);
    EXPECT_NEAR(SignedYaw(Root()), 30.0f, 1e-3f);
    EXPECT_EQ(log.Count("UnitFacingXRSmoothTurn: the scene must set pivot; the stick does not "
                        "turn the character"),
              1u);
}

// Primary toggles roll and secondary starts the reset. The pivot stands away from the origin so
// that a turn about it can shift the character as well as rotate it.
class SmoothTurn6DOFTest : public locomotion_testing::MovementFixture {
protected:
    UnitFacingXRSmoothTurn6DOF& Make(engine::Quaternion rotation = engine::maths::Identity()) {
        auto facing = std::make_unique<UnitFacingXRSmoothTurn6DOF>();
        unit = facing.get();
        unit->sensitivity = 90.0f;
        unit->rollToggleInput = tovra::InputXRButtonPress::Create(XRButtons::PrimaryButton);
        unit->resetRotationInput = tovra::InputXRButtonPress::Create(XRButtons::SecondaryButton);
        head = &scene.CreateObject("Head").GetTransform();
        unit->head.Reset(head);
        pivot = &scene.CreateObject("Pivot");
        pivot->GetTransform().SetPosition({1, 2, 3});
        unit->pivot = GetterOf(*pivot);
        MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(), std::move(facing), rotation);
        return *unit;
    }

    UnitFacingXRSmoothTurn6DOF* unit = nullptr;
    engine::Transform* head = nullptr;
    engine::GameObject* pivot = nullptr;
};

// Only the axis with the larger deflection acts: (0.5, 0.2) yaws by 0.5 * 1.8 = 0.9 degrees
// without pitching, and a tie such as (0.4, -0.4) goes to the vertical. Pitch and roll axes follow
// the head's heading, so with the head turned 90 degrees its right is world -z, while yaw stays
// about world up.
TEST_F(SmoothTurn6DOFTest, OneFrameTurnsAboutThePivotOnTheDominantAxis) {
    struct Case {
        const char* what;
        bool roll;
        float headYaw;
        engine::Vector2 stick;
        float degrees;
        engine::Vector3 axis;
    };
    // sensitivity 90 and 0.02 s frames: degrees = deflection * 1.8.
    const Case cases[] = {
        {"yaw right, no pitch", false, 0, {0.5f, 0.2f}, 0.9f, {0, 1, 0}},
        {"yaw left", false, 0, {-1, 0}, -1.8f, {0, 1, 0}},
        {"vertical wins at equal size", false, 0, {0.4f, -0.4f}, 0.72f, {1, 0, 0}},
        {"stick forward turns forward up", false, 0, {0, 1}, -1.8f, {1, 0, 0}},
        {"inside deadzoneX", false, 0, {0.25f, 0}, 0, {0, 1, 0}},
        {"inside deadzoneY", false, 0, {0, 0.3f}, 0, {1, 0, 0}},
        {"roll about the head's forward", true, 0, {1, 0}, 1.8f, {0, 0, 1}},
        {"head turned 90: roll about world right", true, 90, {1, 0}, 1.8f, {1, 0, 0}},
        {"head turned 90: pitch about world back", true, 90, {0, 1}, -1.8f, {0, 0, -1}},
        {"head turned 90, no roll: yaw about up", false, 90, {1, 0}, 1.8f, {0, 1, 0}},
    };
    // A start that is neither level nor facing forward tells turn * start, about a world axis,
    // apart from start * turn, about the character's own axis.
    const engine::Quaternion start = engine::maths::Euler(10, 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(start);
        unit->roll = c.roll;
        // The head's pitch does not tilt the axes.
        head->SetRotation(engine::maths::Euler(40, c.headYaw, 0));
        const engine::Vector3 position = Root().Position();
        Stick(c.stick.x, c.stick.y);
        Frames(1);
        const engine::Quaternion turn = engine::maths::AngleAxis(c.degrees, c.axis);
        const engine::Vector3 point = pivot->GetTransform().Position();
        EXPECT_TRUE(SameRotation(Root().Rotation(), turn * start));
        EXPECT_TRUE(Near(Root().Position(), point + turn * (position - point)));
        scene.DestroyImmediate(character->GetGameObject());
        scene.DestroyImmediate(head->GetGameObject());
        scene.DestroyImmediate(*pivot);
    }
}

TEST_F(SmoothTurn6DOFTest, TurningAboutAPivotKeepsThePivotFixed) {
    Make();
    // A pivot that rides on the character, as the head does.
    pivot->GetTransform().SetParent(&Root(), false);
    pivot->GetTransform().SetLocalPosition({0.3f, 0.7f, 0.2f});
    const engine::Vector3 fixed = pivot->GetTransform().Position();
    // Each push lasts 20 frames, or 36 degrees at 1.8 a frame. The pivot is a child of the root,
    // so an error in the position correction would carry it away from its starting point.
    for (engine::Vector2 stick : {engine::Vector2(1, 0), engine::Vector2(0, -1)}) {
        Stick(stick.x, stick.y);
        Frames(20);
    }
    unit->roll = true;
    Stick(-1, 0);
    Frames(20);
    EXPECT_TRUE(Near(pivot->GetTransform().Position(), fixed));
    // Without this the test would also pass if nothing had turned.
    EXPECT_FALSE(SameRotation(Root().Rotation(), engine::maths::Identity(), 1e-3f));
}

TEST_F(SmoothTurn6DOFTest, TheTimedResetRunsOverItsDurationAndIgnoresInput) {
    const engine::Quaternion tilted = engine::maths::Euler(30, 40, 20);
    Make(tilted);
    unit->pivot =
        characters::PropertyGetGameObject(std::make_unique<characters::GetGameObjectSelf>());
    const engine::Quaternion upright =
        engine::maths::AngleAxis(engine::maths::Yaw(tilted), engine::maths::kUp);

    Button(xr::CommonUsages::secondaryButton, true);
    // The press frame only starts the reset and records both ends; progress begins with the next
    // frame.
    Frames(1);
    ASSERT_TRUE(unit->resetting);
    EXPECT_TRUE(SameRotation(unit->resetStart, tilted));
    EXPECT_TRUE(SameRotation(unit->resetEnd, upright));

    // Buttons and stick are not read while resetting.
    Stick(1, 0);
    Button(xr::CommonUsages::primaryButton, true);
    // Each frame of 0.02 s covers 0.04 of the way, so the reset takes 25 frames, or 0.5 s. Frame
    // 24 stands at 0.96 and is still resetting.
    for (int frame = 1; frame <= 24; ++frame) {
        if (frame == 10) {
            // Press and release both fall inside the reset, so no held button is left to be taken
            // for a new press when polling resumes.
            Button(xr::CommonUsages::primaryButton, false);
        }
        Frames(1);
        SCOPED_TRACE(frame);
        ASSERT_TRUE(unit->resetting);
        EXPECT_TRUE(
            SameRotation(Root().Rotation(), engine::maths::Nlerp(tilted, upright, frame * 0.04f)));
    }
    Frames(1);
    EXPECT_FALSE(unit->resetting) << "the 25th frame ends it";
    EXPECT_TRUE(SameRotation(Root().Rotation(), upright));
    EXPECT_FALSE(unit->roll);
    EXPECT_TRUE(log.lines.empty());

    // Free again: the stick turns; the roll press made during the reset was never seen.
    Frames(1);
    EXPECT_FALSE(SameRotation(Root().Rotation(), upright));
    EXPECT_FALSE(unit->roll);
}

// With a duration of zero the reset finishes within the frame of the press, so resetting is
// already false afterwards, and the same frame's stick still adds its 1.8 degrees of yaw.
TEST_F(SmoothTurn6DOFTest, AResetOfDurationZeroIsImmediateBeforeTheFramesTurn) {
    const engine::Quaternion tilted = engine::maths::Euler(-25, 70, 35);
    Make(tilted);
    unit->resetDuration = 0.0f;
    unit->pivot =
        characters::PropertyGetGameObject(std::make_unique<characters::GetGameObjectSelf>());
    Stick(1, 0);
    Button(xr::CommonUsages::secondaryButton, true);
    Frames(1);
    EXPECT_FALSE(unit->resetting);
    const engine::Quaternion upright =
        engine::maths::AngleAxis(engine::maths::Yaw(tilted), engine::maths::kUp);
    EXPECT_TRUE(
        SameRotation(Root().Rotation(), engine::maths::AngleAxis(1.8f, {0, 1, 0}) * upright));
}

// If enabling again registered a handler twice, the last press would toggle twice, leaving roll
// true and adding log lines. The press made while disabled must leave no trace either, hence
// exactly two lines.
TEST_F(SmoothTurn6DOFTest, RollTogglesAreLoggedAndCallableByName) {
    Make();
    Press(xr::CommonUsages::primaryButton);
    EXPECT_TRUE(unit->roll);
    // Disabled and enabled again: still one registration per handler.
    character->SetEnabled(false);
    Press(xr::CommonUsages::primaryButton);
    character->SetEnabled(true);
    Press(xr::CommonUsages::primaryButton);
    EXPECT_FALSE(unit->roll);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Toggled roll to True", "Toggled roll to False"}));
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Info);

    EXPECT_TRUE(unit->InvokeOperation("ToggleRoll"));
    EXPECT_TRUE(unit->roll);
    Root().SetRotation(engine::maths::Euler(0, 10, 50));
    EXPECT_TRUE(unit->InvokeOperation("ResetRotation"));
    EXPECT_TRUE(unit->resetting);
}

// Head is restored before the pivot is emptied, so only one of them is missing at a time. Three
// frames apiece must still yield one line each.
TEST_F(SmoothTurn6DOFTest, AMissingHeadOrPivotIsReportedOnce) {
    Make();
    unit->head.Reset();
    Stick(1, 0);
    Frames(3);
    EXPECT_TRUE(SameRotation(Root().Rotation(), engine::maths::Identity()));
    unit->head.Reset(head);
    unit->pivot = characters::PropertyGetGameObject();
    Frames(3);
    EXPECT_TRUE(SameRotation(Root().Rotation(), engine::maths::Identity()));
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"UnitFacingXRSmoothTurn6DOF: the scene must set head; "
                                        "the stick does not turn the character",
                                        "UnitFacingXRSmoothTurn6DOF: the scene must set pivot; "
                                        "the stick does not turn the character"}));
}

}  // namespace

namespace {

// Needs its own name: the unnamed namespaces of one source file are the same namespace, so a
// second SignedYaw with this signature would be a redefinition.
float SignedYawOf(const engine::Transform& transform) {
    engine::Vector3 forward = transform.Forward();
    return std::atan2(forward.x, forward.z) * engine::maths::kRadiansToDegrees;
}

// On the player rig, whose root the rigid body carries from step to step; default settings.
TEST(SmoothTurningOnThePlayerRig, SettlesOnTheTargetAndStopsWithTheStick) {
    struct Case {
        const char* what;
        bool sixDegrees;
        float sensitivity;  // of the 6DOF unit, degrees per second at full deflection
        // The six-degree targets follow from rig frames of 1/90 s: 180 frames last 2 s and at 1
        // degree a second make 2 degrees, and 90 frames at 90 a second make 90.
        int framesHeld;
        float target;  // degrees
    };
    // The plain unit turns toward the stick's direction seen from a pivot that stays put; the
    // 6DOF unit turns at its rate while the stick is out.
    const Case cases[] = {
        {"plain", false, 0.0f, 270, 90.0f},
        {"six degrees, default rate", true, 1.0f, 180, 2.0f},
        {"six degrees, 90 a second", true, 90.0f, 90, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<characters::UnitFacing> facing;
        UnitFacingXRSmoothTurn* plain = nullptr;
        UnitFacingXRSmoothTurn6DOF* sixDegrees = nullptr;
        if (c.sixDegrees) {
            auto unit = std::make_unique<UnitFacingXRSmoothTurn6DOF>();
            sixDegrees = unit.get();
            sixDegrees->sensitivity = c.sensitivity;
            facing = std::move(unit);
        } else {
            auto unit = std::make_unique<UnitFacingXRSmoothTurn>();
            plain = unit.get();
            facing = std::move(unit);
        }
        locomotion_testing::DriverFixture f({0, 0, 0}, true, nullptr, std::move(facing));
        // The plain unit's pivot stands apart from the rig. If it rode on the head, the pivot's
        // right would keep moving ahead of the turning character and there would be no fixed
        // target.
        engine::GameObject& pivot =
            c.sixDegrees ? f.rig.head->GetGameObject() : f.scene.CreateObject("Pivot");
        if (c.sixDegrees) {
            sixDegrees->head.Reset(f.rig.head);
            sixDegrees->pivot = GetterOf(pivot);
        } else {
            plain->pivot = GetterOf(pivot);
        }
        const engine::Transform& root = f.rig.root->GetTransform();
        f.Frames(30);
        f.Stick(1, 0);
        f.Frames(c.framesHeld);
        EXPECT_NEAR(SignedYawOf(root), c.target, 0.1f);
        f.Stick(0, 0);
        f.Frames(180);
        EXPECT_NEAR(SignedYawOf(root), c.target, 0.1f);

        // Let go half way through a turn: the facing stays about where it was.
        f.Stick(-1, 0);
        // A sixth of the hold is 45, 30 or 15 frames. At 1 degree a second, 30 frames make about
        // 0.33 degrees, above the 0.1 (5 percent of 2) that the next assertion asks for.
        f.Frames(c.framesHeld / 6);
        const float released = SignedYawOf(root);
        ASSERT_GT(std::abs(released - c.target), c.target * 0.05f) << "it was turning";
        f.Stick(0, 0);
        // One frame lets a turn already under way land. Later drift is measured from there, and
        // that one step has its own bound.
        f.Frames(1);
        const float afterRelease = SignedYawOf(root);
        f.Frames(180);
        EXPECT_NEAR(SignedYawOf(root), afterRelease, 0.5f);
        EXPECT_NEAR(afterRelease, released, 0.5f);
    }
}

}  // namespace
