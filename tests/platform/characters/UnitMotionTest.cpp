/*
 * Checks how a character's motion unit turns movement and jump requests into the state that a
 * frame then acts on. A direction request passes through space conversion, priority and optional
 * acceleration before it becomes the move direction. The accepted priority is held until the frame
 * pass ends, so requests made in one frame compete and those of the next start afresh. Tests
 * either step the whole scene or call EndFramePass directly to close a frame without moving time
 * on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/characters/CharacterTestScene.h"

namespace {

using characters::Character;
using characters::Space;
using characters::UnitMotion;
using characters_test::CharacterTestScene;
using engine::Vector3;

// The defaults let a case give just a velocity, which then means world space at priority 0.
struct Request {
    Vector3 velocity;
    Space space = Space::World;
    int priority = 0;
};

// The requests are made in order within one frame, and expected is the move direction after the
// last of them.
struct DirectionCase {
    std::string name;
    bool useAcceleration;
    Vector3 start;  // the move direction before the frame's requests
    float yaw;      // the character's heading, degrees
    std::vector<Request> requests;
    Vector3 expected;
};

// Frames of 0.02 s with Acceleration 10 and Deceleration 4: a longer request moves the move
// direction 20% of the way, a shorter one 8%.
TEST(UnitMotion, DirectionRequestsFollowTheRule) {
    // In "two requests, both show" the first takes (0, 0, 0) to (0, 0, 0.8). The second is longer
    // than 0.8, so it also moves 20%: x becomes 0.2 * 4 = 0.8 and z falls to 0.8 * 0.8 = 0.64. In
    // the last case a yaw of -90 turns (0, 1, 2) into (-2, 1, 0), and 20% of that is (-0.4, 0.2,
    // 0).
    const std::vector<DirectionCase> cases = {
        {"plain request replaces", false, {1, 0, 0}, 0, {{{0, 0, 4}}}, {0, 0, 4}},
        {"longer request accelerates", true, {0, 0, 0}, 0, {{{0, 0, 4}}}, {0, 0, 0.8f}},
        {"shorter request decelerates", true, {0, 0, 4}, 0, {{{0, 0, 0}}}, {0, 0, 3.68f}},
        {"equal length counts as shorter", true, {4, 0, 0}, 0, {{{0, 0, 4}}}, {3.68f, 0, 0.32f}},
        {"two requests, both show",
         true,
         {0, 0, 0},
         0,
         {{{0, 0, 4}}, {{4, 0, 0}}},
         {0.8f, 0, 0.64f}},
        {"two plain requests, last wins",
         false,
         {0, 0, 0},
         0,
         {{{0, 0, 4}}, {{4, 0, 0}}},
         {4, 0, 0}},
        {"lower priority refused",
         false,
         {0, 0, 0},
         0,
         {{{0, 0, 4}, Space::World, 1}, {{4, 0, 0}, Space::World, 0}},
         {0, 0, 4}},
        {"higher priority replaces",
         false,
         {0, 0, 0},
         0,
         {{{0, 0, 4}, Space::World, 0}, {{4, 0, 0}, Space::World, 2}},
         {4, 0, 0}},
        {"own space on a turned character",
         false,
         {0, 0, 0},
         90,
         {{{0, 0, 2}, Space::Self, 0}},
         {2, 0, 0}},
        {"own space with acceleration",
         true,
         {0, 0, 0},
         -90,
         {{{0, 1, 2}, Space::Self, 0}},
         {-0.4f, 0.2f, 0}},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterTestScene test(0.02f);
        Character& character = test.AddCharacter();
        character.GetTransform().SetRotation(engine::maths::Euler(0, c.yaw, 0));
        auto& motion = CharacterTestScene::MotionOf(character);
        test.Step();
        // Acceleration is off while the start direction is set, so that it is taken over whole and
        // not as a fraction.
        motion.SetUseAcceleration(false);
        motion.MoveToDirection(c.start, Space::World, 0);
        // Closes the frame so that the setup request's priority does not compete with the case's
        // own requests. The move direction itself survives, which the decelerating cases depend
        // on.
        motion.EndFramePass();
        motion.SetUseAcceleration(c.useAcceleration);
        for (const Request& request : c.requests) {
            motion.MoveToDirection(request.velocity, request.space, request.priority);
        }
        EXPECT_EQ(motion.GetMovementType(), UnitMotion::MovementType::MoveToDirection);
        Vector3 got = motion.MoveDirection();
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
    }
}

TEST(UnitMotion, HeldPriorityEndsWithTheFramePass) {
    CharacterTestScene test;
    Character& character = test.AddCharacter();
    auto& motion = CharacterTestScene::MotionOf(character);
    motion.SetUseAcceleration(false);
    EXPECT_TRUE(motion.MoveToDirection({0, 0, 4}, Space::World, 3));
    // Refused because priority 3 is already held in this frame; the return value tells the caller
    // so.
    EXPECT_FALSE(motion.MoveToDirection({4, 0, 0}, Space::World, 0));
    test.Step();
    EXPECT_TRUE(motion.MoveToDirection({4, 0, 0}, Space::World, 0));
    EXPECT_EQ(motion.MoveDirection(), Vector3(4, 0, 0));
}

TEST(UnitMotion, AcceleratedStepIsCappedAtTheRequest) {
    CharacterTestScene test(0.2f);
    Character& character = test.AddCharacter();
    auto& motion = CharacterTestScene::MotionOf(character);
    test.Step();
    motion.SetAcceleration(10.0f);  // 10 * 0.2 s = 2: more than the whole difference
    motion.MoveToDirection({0, 0, 3}, Space::World, 0);
    // Without the cap, a step of twice the difference would overshoot to (0, 0, 6).
    EXPECT_EQ(motion.MoveDirection(), Vector3(0, 0, 3));
}

TEST(UnitMotion, JumpIsRecordedOnlyWhenAllowed) {
    CharacterTestScene test;
    Character& character = test.AddCharacter();
    auto& motion = CharacterTestScene::MotionOf(character);
    motion.SetJumpForce(6.5f);

    motion.Jump();
    EXPECT_TRUE(motion.IsJumpRequested());
    EXPECT_FLOAT_EQ(motion.JumpRequestForce(), 6.5f);
    // Drops the recorded jump. Otherwise the checks below would see this request and not the
    // refusal they are after.
    motion.EndFramePass();

    // Each obstacle is removed again before the next is set, so every refusal has a single cause:
    // busy legs, then death, then the switch.
    character.Busy().SetLegsBusy(true);
    EXPECT_FALSE(motion.CanJump());
    motion.Jump();
    EXPECT_FALSE(motion.IsJumpRequested());
    character.Busy().SetLegsBusy(false);
    EXPECT_TRUE(motion.CanJump());

    character.SetIsDead(true);
    motion.Jump();
    EXPECT_FALSE(motion.IsJumpRequested());
    character.SetIsDead(false);

    motion.SetCanJump(false);
    motion.Jump();
    EXPECT_FALSE(motion.IsJumpRequested());
}

TEST(UnitMotion, MoveToPositionAimsAtThePointAndStopsThere) {
    CharacterTestScene test(0.02f);
    Character& character = test.AddCharacter();
    auto& motion = CharacterTestScene::MotionOf(character);
    motion.SetLinearSpeed(4.0f);
    // The root stands half the height (1 m) above the feet, which start at the origin.
    character.GetTransform().SetPosition({0, 1, 0});
    motion.MoveToPosition({3, 0, 4}, 0.1f, 0);
    EXPECT_EQ(motion.GetMovementType(), UnitMotion::MovementType::MoveToPosition);
    EXPECT_EQ(motion.MovePosition(), Vector3(3, 0, 4));
    // The feet are at the origin, 5 m from the target, so the direction is (0.6, 0, 0.8) times the
    // speed of 4: (2.4, 0, 3.2).
    Vector3 direction = motion.MoveDirection();
    EXPECT_NEAR(direction.x, 2.4f, 1e-5f);
    EXPECT_NEAR(direction.z, 3.2f, 1e-5f);
    // The plain driver walks there at 4 m/s: 5 m take about 1.25 s.
    test.Step(70);
    // The 70 frames last 1.4 s, enough for the walk. On arrival the request ends by itself and the
    // direction returns to zero.
    EXPECT_EQ(motion.GetMovementType(), UnitMotion::MovementType::None);
    // The stop distance of 0.1 counts as arrived; the extra 1e-4 allows for rounding.
    EXPECT_LE(glm::distance(character.Feet(), Vector3(3, 0, 4)), 0.1f + 1e-4f);
    EXPECT_EQ(motion.MoveDirection(), Vector3(0.0f));
}

}  // namespace
