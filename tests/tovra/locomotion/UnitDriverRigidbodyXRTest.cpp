/*
 * Drives the rigid-body driver through whole simulated frames and checks the body's motion against
 * plain mechanics: standing, following the head, walking, stopping, jumping, falling and hitting a
 * wall. Most tests build a DriverFixture, let it settle, change the stub player's request or the
 * head pose, step frames, and then read feet, velocity and the recorded jumps and landings.
 * Start-up produces a landing of its own, so tests that count landings either expect it or clear
 * the list first. The last tests deal with a missing collider, a missing rig and the slowdown near
 * a target point.
 */
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/AllocationCounter.h"
#include "tests/tovra/locomotion/DriverFixture.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/xr/XROrigin.h"

namespace {

using engine::Vector3;
using locomotion_testing::DriverFixture;

// Leaves out y, so gravity and the contact with the floor do not disturb the walking speed.
float HorizontalSpeed(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

TEST(UnitDriverRigidbodyXR, StandsOnTheFloorAtTheHeadsHeightAndReportsOneLanding) {
    DriverFixture f;
    f.Frames(180);
    // Head device at rest: the head stands the calibrated 1.7 m above the feet.
    EXPECT_NEAR(f.Feet().y, 0.0f, 0.01f);
    EXPECT_NEAR(f.motion->Height(), 1.7f, 0.01f);
    EXPECT_TRUE(f.driver->IsGrounded());
    ASSERT_EQ(f.landings.size(), 1u);  // the first grounded step after start-up
    EXPECT_EQ(f.landings[0], 0.0f);
    EXPECT_EQ(f.driver->ToString(), "Rigidbody");
    // Ten more seconds at 90 frames per second: a resting body must neither creep nor report
    // another landing.
    Vector3 start = f.Feet();
    f.Frames(900);
    EXPECT_LT(glm::distance(f.Feet(), start), 0.001f);
    EXPECT_EQ(f.landings.size(), 1u);
}

TEST(UnitDriverRigidbodyXR, BodyCapsuleStandsUnderTheHeadTurnedWithItsYaw) {
    DriverFixture f;
    f.Frames(90);
    // The head is pitched by 30 and turned by 90 degrees. The capsule must take over only the turn
    // and stay upright, as the two angle checks at the end show.
    f.head->SetPose({0.3f, -0.2f, 0.1f}, engine::maths::Euler(30, 90, 0));
    f.Frames(90);
    engine::Transform& body = f.rig.bodyCollider->GetTransform();
    Vector3 head = f.rig.head->Position();
    EXPECT_NEAR(body.Position().x, head.x, 1e-4f);
    EXPECT_NEAR(body.Position().z, head.z, 1e-4f);
    EXPECT_NEAR(f.motion->Height(), head.y - f.Feet().y, 0.01f);
    EXPECT_NEAR(f.rig.bodyCollider->Height(), f.motion->Height(), 1e-5f);
    EXPECT_NEAR(body.LocalEulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(body.LocalEulerAngles().x, 0.0f, 0.01f);
}

TEST(UnitDriverRigidbodyXR, TheWorldHeadGoesAsFarAsThePlayersHeadAndTheFeetStayDown) {
    struct Case {
        const char* what;
        // Measured from the rest pose, where the head is 1.7 m up: a move of -0.6 has to give a
        // height of 1.1.
        float headMove;  // m, of the tracked head
        float height;    // m, standing there
    };
    const Case cases[] = {
        {"standing", 0.0f, 1.7f},
        {"crouching 0.6 m", -0.6f, 1.1f},
        {"rising 0.1 m on the toes", 0.1f, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverFixture f;
        f.Frames(240);  // the model's calibration has run too
        ASSERT_NEAR(f.rig.head->Position().y, 1.7f, 0.01f);
        // Taken before the head moves, to be compared at the end: the model must move up and down
        // with the head and keep this distance.
        const float modelBelowHead =
            f.rig.head->Position().y - f.rig.model->GetTransform().Position().y;
        // The head moves over half a second, and the world head with it every frame.
        for (int frame = 1; frame <= 45; ++frame) {
            // A linear ramp that reaches the full move at frame 45. For the crouch that is about
            // 13 mm a frame, and the checks inside the loop would catch a world head that lags by
            // more than 1 cm.
            float move = c.headMove * static_cast<float>(frame) / 45.0f;
            f.head->SetPosition({0, move, 0});
            f.Frames(1);
            ASSERT_NEAR(f.rig.head->Position().y, 1.7f + move, 0.01f) << frame;
            ASSERT_NEAR(f.Feet().y, 0.0f, 0.01f) << frame;
        }
        f.Frames(90);
        EXPECT_NEAR(f.rig.head->Position().y, c.height, 0.01f);
        EXPECT_NEAR(f.motion->Height(), c.height, 0.01f);
        EXPECT_NEAR(f.rig.bodyCollider->Height(), c.height, 0.01f);
        EXPECT_NEAR(f.Feet().y, 0.0f, 0.01f);
        EXPECT_TRUE(f.driver->IsGrounded());
        EXPECT_EQ(f.landings.size(), 1u) << "only the first step on the floor";
        // The model still hangs from the head.
        EXPECT_NEAR(f.rig.head->Position().y - f.rig.model->GetTransform().Position().y,
                    modelBelowHead, 0.01f);
    }
}

TEST(UnitDriverRigidbodyXR, CalibrationMovesTheCameraOffsetAndTheStandingHead) {
    DriverFixture f;
    f.Frames(30);
    f.rig.rig->AdjustHeight(1.8f);
    // Half of 1.8, because the rig's root stands half a body height above the feet and the offset
    // covers the other half. The frames that follow must leave the value as it is.
    EXPECT_EQ(f.rig.origin->CameraYOffset(), 0.9f);
    f.Frames(5);
    EXPECT_EQ(f.rig.origin->CameraYOffset(), 0.9f);
    EXPECT_NEAR(f.rig.head->Position().y, 1.8f, 0.01f);
    EXPECT_NEAR(f.motion->Height(), 1.8f, 0.01f);
    EXPECT_NEAR(f.Feet().y, 0.0f, 0.01f);
}

TEST(UnitDriverRigidbodyXR, ABodyColliderCentreOffZeroIsResetOnTheFirstFrame) {
    DriverFixture f;
    // Set after the fixture is built, so the driver has to notice it during a frame and not only
    // at start-up.
    f.rig.bodyCollider->SetCenter({0, 0.5f, 0});
    f.Frames(1);
    EXPECT_EQ(f.rig.bodyCollider->Center(), Vector3(0.0f));
}

TEST(UnitDriverRigidbodyXR, TheBodyWalksAsFastAsTheStickAsksAndNeverFaster) {
    // Two bounds per speed: lowest applies once the first second is over, highest at all times.
    // For the full stick they are 3.9 and 4.04 m/s.
    struct Case {
        const char* what;
        float asked;    // m/s
        float lowest;   // once settled, m/s
        float highest;  // ever, m/s
    };
    // At full stick the drag and a push of at most Acceleration trade a little speed from step to
    // step; half way the push holds the speed asked for against the drag.
    const Case cases[] = {
        {"full stick", 4.0f, 4.0f * 0.975f, 4.0f * 1.01f},
        {"half stick", 2.0f, 2.0f * 0.97f, 2.0f * 1.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverFixture f;
        f.Frames(30);
        Vector3 start = f.Feet();
        f.player->velocity = {0, 0, c.asked};
        float fastest = 0.0f;
        float slowestSettled = c.asked;
        for (int frame = 0; frame < 270; ++frame) {
            f.Frames(1);
            float speed = HorizontalSpeed(f.Velocity());
            fastest = std::max(fastest, speed);
            // The first 90 frames are for gathering speed and would spoil the minimum.
            if (frame >= 90) {
                slowestSettled = std::min(slowestSettled, speed);
            }
        }
        EXPECT_LE(fastest, c.highest);
        EXPECT_GE(fastest, c.asked * 0.999f) << "reaches the speed asked for";
        EXPECT_GE(slowestSettled, c.lowest);
        float walked = f.Feet().z - start.z;
        // 270 frames are three seconds, so at 4 m/s the walk must cover between 10.8 and 12 m. The
        // upper bound would be met only by a body at full speed from the start.
        EXPECT_GT(walked, c.asked * 2.7f);  // three seconds, the first part getting going
        EXPECT_LT(walked, c.asked * 3.0f);
        EXPECT_NEAR(f.Feet().y, 0.0f, 0.01f);
    }
}

TEST(UnitDriverRigidbodyXR, LettingGoAtFullSpeedStopsWithinAMetre) {
    DriverFixture f;
    f.Frames(30);
    f.player->velocity = {0, 0, f.motion->LinearSpeed()};
    f.Frames(180);
    // Confirms that the body is at full speed first, since the stopping distance means little
    // otherwise.
    ASSERT_GT(HorizontalSpeed(f.Velocity()), 3.9f);
    // The move direction eases off at the deceleration rate; the body is not pushed past it, and
    // the drag takes it down as fast.
    f.player->velocity = Vector3(0.0f);
    const float releasedAt = f.Feet().z;
    f.Frames(135);  // 1.5 s
    EXPECT_LT(HorizontalSpeed(f.Velocity()), 0.05f);
    // At an unchanged 4 m/s the body would cover 6 m in this time. The same bound is checked again
    // two seconds later, to show that it does not creep on.
    EXPECT_LT(f.Feet().z - releasedAt, 1.2f);
    f.Frames(180);
    EXPECT_LT(f.Feet().z - releasedAt, 1.2f);
}

TEST(UnitDriverRigidbodyXR, WithoutAccelerationTheVelocityFollowsTheMovementAtOnce) {
    // Each row starts from 4 m/s along x and must arrive at its expected velocity within two
    // frames. The last row asks for 8 and is held to the linear speed of 4.
    struct Case {
        const char* what;
        Vector3 asked;
        Vector3 expected;
    };
    // From full speed along x.
    const Case cases[] = {
        {"let go", {0, 0, 0}, {0, 0, 0}},           {"reversed", {-4, 0, 0}, {-4, 0, 0}},
        {"turned sideways", {0, 0, 4}, {0, 0, 4}},  {"half way", {2, 0, 0}, {2, 0, 0}},
        {"beyond the limit", {0, 0, 8}, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverFixture f;
        f.motion->SetUseAcceleration(false);
        f.Frames(30);
        // A request made in a frame's pass moves the body in the next frame's physics step.
        f.player->velocity = {f.motion->LinearSpeed(), 0, 0};
        f.Frames(2);
        EXPECT_NEAR(HorizontalSpeed(f.Velocity()), f.motion->LinearSpeed(), 0.01f);
        f.Frames(30);
        f.player->velocity = c.asked;
        f.Frames(2);
        Vector3 velocity = f.Velocity();
        // The vertical part is dropped before comparing, and the length of the difference covers
        // direction and speed in one check.
        EXPECT_LT(glm::length(Vector3(velocity.x, 0, velocity.z) - c.expected), 0.01f);
        for (int frame = 0; frame < 90; ++frame) {
            f.Frames(1);
            ASSERT_LE(HorizontalSpeed(f.Velocity()), f.motion->LinearSpeed() * 1.001f) << frame;
        }
    }
}

TEST(UnitDriverRigidbodyXR, AJumpPeaksAtTheBallisticHeightAndLandsOnce) {
    DriverFixture f;
    f.Frames(90);
    // Removes the start-up landing, so that the single landing expected below can only come from
    // the jump.
    f.landings.clear();
    float standing = f.Feet().y;
    f.player->jumpNow = true;
    float peak = standing;
    for (int frame = 0; frame < 180; ++frame) {
        f.Frames(1);
        peak = std::max(peak, f.Feet().y);
    }
    // The deceleration drag slows the walk, not the jump.
    float expected = 5.0f * 5.0f / (2.0f * 9.81f);
    EXPECT_NEAR(peak - standing, expected, expected * 0.05f);
    ASSERT_EQ(f.jumps.size(), 1u);
    EXPECT_EQ(f.jumps[0], 5.0f);
    ASSERT_EQ(f.landings.size(), 1u);
    EXPECT_LT(f.landings[0], -4.5f);  // coming down at about the speed it went up
}

TEST(UnitDriverRigidbodyXR, JumpsWithinTheCooldownAreDropped) {
    DriverFixture f;
    f.motion->SetUseAcceleration(false);
    f.Frames(90);
    // A jump requested in a frame changes the velocity at the next physics step.
    f.player->jumpNow = true;
    f.Frames(2);
    // One step of gravity takes off about 0.11 m/s, so a jump at 5 is still above 4.5 here. A
    // second jump would bring the speed back up, which the comparison with this value would show.
    float afterFirst = f.Velocity().y;
    f.player->jumpNow = true;
    f.Frames(2);
    EXPECT_GT(afterFirst, 4.5f);
    EXPECT_LT(f.Velocity().y, afterFirst);  // gravity only: the second request was dropped
    EXPECT_EQ(f.jumps.size(), 1u);
    // After the cooldown a new request is carried out.
    f.Frames(90);
    f.player->jumpNow = true;
    f.Frames(2);
    EXPECT_EQ(f.jumps.size(), 2u);
}

TEST(UnitDriverRigidbodyXR, SteppingOffALedgeFallsAsGravityPullsWithinTheTerminalVelocity) {
    struct Case {
        const char* what;
        float terminalVelocity;
        float landing;  // m/s, the speed reported with the landing
        float tolerance;
    };
    const Case cases[] = {
        {"the default terminal velocity", -53.0f, -std::sqrt(2.0f * 9.81f * 5.0f), 0.05f * 9.9f},
        {"a terminal velocity of -6", -6.0f, -6.0f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverFixture f({0, 5, 0});
        // Centred at 2.5 and 5 high, the box has its top at y = 5, where the fixture places the
        // character. It reaches 1 m from the centre to each side.
        f.AddBox("Ledge", {0, 2.5f, 0}, {2, 5, 2});
        f.motion->SetTerminalVelocity(c.terminalVelocity);
        f.Frames(60);
        f.landings.clear();
        f.player->velocity = {0, 0, 2};  // off the edge a metre ahead
        // Falling speeds are negative, so the fastest one is the minimum.
        float fastest = 0.0f;
        for (int frame = 0; frame < 270; ++frame) {
            f.Frames(1);
            fastest = std::min(fastest, f.Velocity().y);
        }
        ASSERT_EQ(f.landings.size(), 1u);
        EXPECT_NEAR(f.landings[0], c.landing, c.tolerance);
        // About 0.11 m/s, the margin by which a single step of gravity may take the velocity past
        // the limit.
        float oneStepOfGravity = 9.81f * DriverFixture::kFrame;
        EXPECT_GE(fastest, c.terminalVelocity - oneStepOfGravity - 1e-3f);
        EXPECT_NEAR(f.Feet().y, 0.0f, 0.01f);
    }
}

TEST(UnitDriverRigidbodyXR, ShortHopsReportNoLanding) {
    DriverFixture f;
    f.Frames(90);
    f.landings.clear();
    // Lift the body for 0.2 s (18 frames) and let it come back: too short to count.
    f.driver->SetPosition(f.Feet() + Vector3(0, 0.05f, 0));
    f.Frames(40);
    EXPECT_TRUE(f.landings.empty());
}

TEST(UnitDriverRigidbodyXR, AWallStopsTheWalk) {
    DriverFixture f;
    f.AddBox("Wall", {0, 1, 3}, {10, 2, 0.2f});
    f.Frames(30);
    f.player->velocity = {0, 0, 4};
    f.Frames(360);
    // The wall's near face is at 3 - 0.1 = 2.9, and a body of radius 0.2 stops with its centre at
    // 2.7, with 2 cm allowed for contact. Unhindered, four seconds at 4 m/s would have led far
    // beyond it.
    EXPECT_LT(f.Feet().z, 3.0f - 0.1f - 0.2f + 0.02f);
    EXPECT_GT(f.Feet().z, 2.0f);
}

TEST(UnitDriverRigidbodyXR, SetPositionPutsTheRootHalfAHeightAboveTheFeet) {
    DriverFixture f;
    f.Frames(10);
    // The argument is the place for the feet, so a height of 1.7 puts the root at y = 0.85. No
    // frame is stepped in between, so the move has to take effect at once.
    f.driver->SetPosition({5, 0, 2});
    Vector3 root = f.rig.root->GetTransform().Position();
    EXPECT_NEAR(root.x, 5.0f, 1e-5f);
    EXPECT_NEAR(root.y, f.motion->Height() * 0.5f, 1e-5f);
    EXPECT_NEAR(root.z, 2.0f, 1e-5f);
}

TEST(UnitDriverRigidbodyXR, ADeadCharacterIsLeftAlone) {
    // Starts 5 m up with no ledge below. A living body would fall about half a metre in these 30
    // frames, so an unchanged height shows that not even gravity acts on it.
    DriverFixture f({0, 5, 0});
    f.rig.character->SetIsDead(true);
    Vector3 before = f.Feet();
    float height = f.motion->Height();
    f.Frames(30);
    EXPECT_EQ(f.Velocity(), Vector3(0.0f));
    EXPECT_NEAR(f.Feet().y, before.y, 1e-5f);
    EXPECT_EQ(f.motion->Height(), height);
}

TEST(UnitDriverRigidbodyXR, WithoutABodyColliderItSaysSoEveryFrame) {
    engine::LogCapture log;
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("Body");
    auto& character = object.AddComponent<characters::Character>();
    character.SetMotion(std::make_unique<tovra::UnitMotionControllerXR>());
    character.SetDriver(std::make_unique<tovra::UnitDriverRigidbodyXR>());
    // The first message comes as soon as the driver is set, and each of the two steps adds one
    // more, which makes three. No rigid body may be added in this state.
    EXPECT_EQ(log.Count("Body collider required"), 1u);
    scene.Step(0.02f);
    scene.Step(0.02f);
    EXPECT_EQ(log.Count("Body collider required"), 3u);
    EXPECT_EQ(object.GetComponent<physics::Rigidbody>(), nullptr);
}

TEST(UnitDriverRigidbodyXR, WithoutARigTheCapsuleKeepsItsPlaceAndTheHeightItsValue) {
    DriverFixture f;
    f.Frames(1);
    // Dropped after one normal frame, so the driver has been set up with the rig and then has to
    // go on without it.
    f.driver->myChara.Reset();
    engine::Transform& body = f.rig.bodyCollider->GetTransform();
    body.SetLocalPosition({0.5f, 0.0f, 0.0f});
    f.motion->SetHeight(1.2f);
    f.Frames(5);
    EXPECT_EQ(body.LocalPosition().x, 0.5f);
    EXPECT_EQ(f.motion->Height(), 1.2f);
    // The radius does not depend on the rig, so it must still follow the motion's value.
    EXPECT_EQ(f.rig.bodyCollider->Radius(), f.motion->Radius());
}

// The using-declaration makes an inherited protected method public, so the test can call the speed
// calculation directly without stepping physics.
class ExposedDriver : public tovra::UnitDriverRigidbodyXR {
public:
    using UnitDriverRigidbodyXR::UpdateMoveToPosition;
};

TEST(UnitDriverRigidbodyXR, MovingToAPositionSlowsDownOverTheLastBodyLength) {
    // Within the span the speed runs in a straight line from 1 at the target to 4 at its far end,
    // so it is 1 + 3 * distance / 2. A distance of 1.5 gives 3.25 and 0.02 gives 1.03; from 2 on
    // it stays at 4.
    struct Case {
        float distance;
        float expectedSpeed;
    };
    // LinearSpeed 4, Height 2, Radius 0.2: the span is 2; beyond it the speed is the move
    // direction's length (LinearSpeed, as the motion base aims at the point).
    const Case cases[] = {
        {1.0f, 2.5f}, {1.5f, 3.25f}, {0.02f, 1.03f}, {2.0f, 4.0f}, {5.0f, 4.0f},
    };
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("Walker");
    auto& character = object.AddComponent<characters::Character>();
    character.SetMotion(std::make_unique<tovra::UnitMotionControllerXR>());
    auto driver = std::make_unique<ExposedDriver>();
    // Taken before ownership moves to the character. The object stays where it is, so the
    // reference remains good.
    ExposedDriver& exposed = *driver;
    character.SetDriver(std::move(driver));
    characters::UnitMotion& motion = *character.Motion();
    motion.SetHeight(2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Vector3 target = character.Feet() + Vector3(0, 0, c.distance);
        // The target has to be set before the calculation, which reads it from the motion.
        ASSERT_TRUE(motion.MoveToPosition(target, 0.0f, 0));
        Vector3 movement = exposed.UpdateMoveToPosition(motion);
        EXPECT_NEAR(glm::length(movement), c.expectedSpeed, 1e-4f);
        // The target lies straight ahead along z, so z has to make up the whole length of the
        // movement.
        EXPECT_NEAR(movement.z, glm::length(movement), 1e-5f);
        // No scene step runs in this test, so the pass is closed by hand before the next row sets
        // its own target.
        motion.EndFramePass();
    }
}

}  // namespace
