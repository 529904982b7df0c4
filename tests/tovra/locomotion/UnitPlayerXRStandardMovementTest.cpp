/*
 * Tests the walking unit by what it asks of the motion unit in each frame: a flattened direction
 * from the stick, a jump, or a height for crouching. A fixture supplies the character, the
 * simulated controller and a probe that records the requests, so no floor or body is needed to
 * judge them. The tests also cover when the unit stays silent, what it reports when a reference is
 * absent, and that it works when put on a character that is already running.
 */
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tovra/locomotion/MovementFixture.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/platform/characters/UnitPlayerIdle.h"

namespace {

using locomotion_testing::Near;
using tovra::UnitPlayerXRStandardMovement;
using tovra::XRButtons;

class StandardMovementTest : public locomotion_testing::MovementFixture {
protected:
    // Configures the unit before the character takes it over. Leaving out the controller gives the
    // case of a scene that forgot to set it.
    UnitPlayerXRStandardMovement& Make(bool withController = true) {
        auto player = std::make_unique<UnitPlayerXRStandardMovement>();
        unit = player.get();
        // Separate buttons, so a test can jump without crouching.
        unit->jumpInput = tovra::InputXRButtonPress::Create(XRButtons::PrimaryButton);
        unit->crouchInput = tovra::InputXRButtonPress::Create(XRButtons::SecondaryButton);
        if (withController) {
            unit->directionController.Reset(&scene.CreateObject("Controller").GetTransform());
        }
        MakeCharacter(std::move(player));
        return *unit;
    }
    // Turns the transform the unit aims by, so Make must have run with a controller first.
    void AimController(engine::Vector3 euler) {
        unit->directionController->SetRotation(engine::maths::Euler(euler));
    }

    UnitPlayerXRStandardMovement* unit = nullptr;
};

TEST_F(StandardMovementTest, RequestsTheFlattenedStickAtLinearSpeed) {
    struct Case {
        const char* what;
        engine::Vector3 controllerEuler;
        engine::Vector2 stick;
        engine::Vector3 request;
    };
    const float diagonal = 4.0f;  // (1, 1) maps to (4, 0, 4): length 4 * sqrt(2)
    // Flattening drops the vertical part and restores the length: 30 degrees down still asks for
    // 4, not 4 * 0.866 = 3.46. An axis that points straight up or down has no horizontal part
    // left, so it gives zero: forward when looking straight down, right when rolled by 90. The
    // other axis goes on working.
    const Case cases[] = {
        {"level, full forward", {0, 0, 0}, {0, 1}, {0, 0, 4}},
        {"level, half forward", {0, 0, 0}, {0, 0.5f}, {0, 0, 2}},
        {"level, full right", {0, 0, 0}, {1, 0}, {4, 0, 0}},
        {"pitched 30 down", {30, 0, 0}, {0, 1}, {0, 0, 4}},
        {"pitched 45 up", {-45, 0, 0}, {0, 1}, {0, 0, 4}},
        {"straight down, forward", {90, 0, 0}, {0, 1}, {0, 0, 0}},
        {"straight down, right", {90, 0, 0}, {1, 0}, {4, 0, 0}},
        {"diagonal device", {0, 0, 0}, {1, 1}, {diagonal, 0, diagonal}},
        {"turned right 90", {0, 90, 0}, {0, 1}, {4, 0, 0}},
        {"rolled 90, right", {0, 0, 90}, {1, 0}, {0, 0, 0}},
        {"small value at rest", {0, 0, 0}, {0.01f, 0}, {0.04f, 0, 0}},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimController(c.controllerEuler);
        Stick(c.stick.x, c.stick.y);
        Frames(1);
        ASSERT_TRUE(LastFrame().requested);
        EXPECT_TRUE(Near(LastFrame().moveDirection, c.request));
        // The input direction is the request before the speed of 4 is applied, so a request of (0,
        // 0, 2) belongs to (0, 0, 0.5).
        EXPECT_TRUE(Near(unit->InputDirection(), c.request / 4.0f));
    }
    // Index 7 is the diagonal case, so the order of the table matters here. Its length of 5.66
    // shows that a diagonal push is not cut back to the linear speed.
    EXPECT_NEAR(glm::length(cases[7].request), 4.0f * std::sqrt(2.0f), 1e-5f);
}

TEST_F(StandardMovementTest, RestingNotPlayerNotControllableAndDisabled) {
    Make();
    Frames(3);
    ASSERT_EQ(probe->frames.size(), 3u);
    for (const auto& frame : probe->frames) {
        EXPECT_TRUE(frame.requested) << "a zero request every frame at rest";
        EXPECT_EQ(frame.moveDirection, engine::Vector3(0.0f));
    }

    Stick(0, 1);
    Frames(1);
    ASSERT_TRUE(Near(LastFrame().moveDirection, {0, 0, 4}));

    // The stick stays pushed. A character that is not the player makes no request at all, so the
    // motion unit keeps its old direction; one that is merely not controllable, as further down,
    // makes a zero request and stops.
    character->SetIsPlayer(false);
    Frames(1);
    EXPECT_FALSE(LastFrame().requested);
    EXPECT_EQ(unit->InputDirection(), engine::Vector3(0.0f));
    EXPECT_TRUE(Near(LastFrame().moveDirection, {0, 0, 4})) << "kept from the last request";

    character->SetIsPlayer(true);
    unit->SetIsControllable(false);
    Frames(1);
    EXPECT_TRUE(LastFrame().requested);
    EXPECT_EQ(LastFrame().moveDirection, engine::Vector3(0.0f)) << "stick not read";

    // With acceleration on, one zero request leaves 1 - 4 * 0.02 of the move direction; a
    // second one would leave less.
    unit->SetIsControllable(true);
    motion->SetUseAcceleration(true);
    motion->SetDeceleration(4.0f);
    // One frame with the stick still forward lifts the move direction from zero, giving the
    // disable something to slow down.
    Frames(1);
    const engine::Vector3 before = motion->MoveDirection();
    // A direction near zero could not tell one request from two. From a length of 0.1 up, the
    // results 0.92 and 0.92 * 0.92 = 0.846 differ by more than 0.007, far beyond the tolerance of
    // 1e-5.
    ASSERT_GT(glm::length(before), 0.1f);
    character->SetEnabled(false);
    EXPECT_TRUE(motion->HasHeldRequest());
    EXPECT_TRUE(Near(motion->MoveDirection(), before * 0.92f, 1e-5f));
}

TEST_F(StandardMovementTest, JumpAndCrouchButtons) {
    Make();
    motion->SetHeight(2.0f);
    // The standing height is the one read at start-up.
    ASSERT_EQ(unit->baseHeight, 2.0f);

    Button(xr::CommonUsages::primaryButton, true);
    Frames(1);
    EXPECT_TRUE(LastFrame().jumpRequested);
    Frames(1);
    EXPECT_FALSE(LastFrame().jumpRequested) << "one jump per press";
    // The release needs a frame of its own, so that the input sees the button up and the next push
    // counts as a new press.
    Button(xr::CommonUsages::primaryButton, false);
    Frames(1);

    character->Busy().SetLegsBusy(true);
    // The same kind of press that jumped above; only the busy legs differ.
    Button(xr::CommonUsages::primaryButton, true);
    Frames(1);
    EXPECT_FALSE(LastFrame().jumpRequested) << "dropped while the legs are busy";
    Button(xr::CommonUsages::primaryButton, false);
    character->Busy().SetLegsBusy(false);

    // Crouching halves the standing height, 2 to 1, and the second press brings back the stored
    // height instead of doubling the current one.
    Press(xr::CommonUsages::secondaryButton);
    EXPECT_TRUE(unit->isCrouched);
    EXPECT_EQ(motion->Height(), 1.0f);
    Press(xr::CommonUsages::secondaryButton);
    EXPECT_FALSE(unit->isCrouched);
    EXPECT_EQ(motion->Height(), 2.0f);

    // Re-enabling keeps one registration per handler: one press, one toggle.
    character->SetEnabled(false);
    character->SetEnabled(true);
    // With the handler registered twice, one press would crouch and stand up again, leaving the
    // flag false.
    Press(xr::CommonUsages::secondaryButton);
    EXPECT_TRUE(unit->isCrouched);
}

TEST_F(StandardMovementTest, DefaultsWatchTheRightGripForBothButtons) {
    UnitPlayerXRStandardMovement defaults;
    EXPECT_EQ(defaults.ToString(), "Directional");
    EXPECT_FALSE(defaults.isCrouched);
    EXPECT_EQ(defaults.baseHeight, 0.0f);
    EXPECT_FALSE(defaults.directionController);

    // Built by hand because Make replaces the button inputs, and the defaults are what is tested
    // here.
    auto player = std::make_unique<UnitPlayerXRStandardMovement>();
    unit = player.get();
    unit->directionController.Reset(&scene.CreateObject("Controller").GetTransform());
    MakeCharacter(std::move(player));
    // One grip press reaches both inputs, so the jump and the crouch happen in the same frame.
    right->Set(xr::CommonUsages::gripButton, true);
    Stick(0, 1);
    Frames(1);
    EXPECT_TRUE(LastFrame().jumpRequested);
    EXPECT_TRUE(unit->isCrouched);
    EXPECT_TRUE(Near(LastFrame().moveDirection, {0, 0, 4})) << "the right stick walks";
}

TEST_F(StandardMovementTest, MissingReferencesAreReportedOnceAndSkipped) {
    Make(/*withController=*/false);
    Stick(0, 1);
    // Three frames push the stick without a controller; the message must still appear only once.
    Frames(3);
    EXPECT_TRUE(LastFrame().requested);
    EXPECT_EQ(LastFrame().moveDirection, engine::Vector3(0.0f));
    EXPECT_EQ(log.Count("UnitPlayerXRStandardMovement: the scene must set directionController; "
                        "the stick does not move the character"),
              1u);

    // A character without a motion unit: the start-up height, jump and crouch are skipped.
    engine::GameObject& other = scene.CreateObject("Other");
    auto& bare = other.AddComponent<characters::Character>();
    // Taken away before SetPlayer, because the unit already reads the standing height when it
    // starts up there.
    bare.SetMotion(nullptr);
    auto player = std::make_unique<UnitPlayerXRStandardMovement>();
    UnitPlayerXRStandardMovement& lonely = *player;
    bare.SetPlayer(std::move(player));
    // The start-up and these three calls all meet the absent motion unit, yet they share a single
    // message, and the base height keeps its initial 0.
    lonely.Jump();
    lonely.Crouch();
    lonely.Crouch();
    EXPECT_EQ(lonely.baseHeight, 0.0f);
    EXPECT_EQ(log.Count("UnitPlayerXRStandardMovement: the scene must give the character a "
                        "motion unit; without one the unit does not walk, jump or crouch"),
              1u);
}

TEST_F(StandardMovementTest, SwappedInOnALiveCharacter) {
    MakeCharacter(std::make_unique<characters::UnitPlayerIdle>());
    Frames(5);
    // Differs from the default of 2, so the base height below can only be the one read at the
    // moment of the swap.
    motion->SetHeight(1.6f);
    auto player = std::make_unique<UnitPlayerXRStandardMovement>();
    unit = player.get();
    unit->jumpInput = tovra::InputXRButtonPress::Create(XRButtons::PrimaryButton);
    unit->crouchInput = tovra::InputXRButtonPress::Create(XRButtons::SecondaryButton);
    unit->directionController.Reset(&scene.CreateObject("Controller").GetTransform());
    character->SetPlayer(std::move(player));
    // No frame has run since SetPlayer, so start-up happened inside that call.
    EXPECT_EQ(unit->baseHeight, 1.6f);

    Frames(1);  // the inputs find their device
    Stick(1, 0);
    Press(xr::CommonUsages::secondaryButton);
    EXPECT_TRUE(Near(LastFrame().moveDirection, {4, 0, 0}));
    EXPECT_EQ(motion->Height(), 0.8f) << "its handlers were registered when it was enabled";
}

}  // namespace
