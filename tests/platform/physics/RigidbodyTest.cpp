/*
 * Drives bodies through the fixed step and checks their motion, contacts, constraints and shown
 * poses. A body has two poses: Position() and Rotation() give the simulated one, while the
 * transform shows a pose that interpolation may place elsewhere between steps. Forces wait for the
 * next step, and changes that code makes to a transform are carried into the simulation. The tests
 * with frames shorter than a step check that these two directions do not disturb each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/platform/physics/PhysicsTestScene.h"
#include "tovra/platform/engine/Log.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using physics::ForceMode;
using physics::Rigidbody;
using physics::RigidbodyConstraints;
using physics_test::kStep;
using physics_test::PhysicsTestScene;

TEST(RigidbodyTest, CapsuleComesToRestOnTheFloorAndStaysStill) {
    PhysicsTestScene test;
    test.Floor();
    // 1.8 m tall, 0.2 m radius, bottom dropped from 0.5 m above the floor.
    Rigidbody& body = test.CapsuleBody("Body", Vector3(0, 1.4f, 0), 0.2f, 1.8f);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    test.Step(100);
    // The transform is at the capsule's centre, so half the height, 0.9 m, comes off to give the
    // bottom.
    float bottom = body.GetTransform().Position().y - 0.9f;
    EXPECT_NEAR(bottom, 0.0f, 0.01f);

    Vector3 rest = body.GetTransform().Position();
    // Keeps the largest distance from the resting place over ten seconds. Comparing only the last
    // pose would miss a body that jitters and comes back.
    float widest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        test.Step();
        widest = std::max(widest, glm::length(body.GetTransform().Position() - rest));
    }
    EXPECT_LT(widest, 0.001f);
}

TEST(RigidbodyTest, CapsulePushedAgainstAWallStopsThere) {
    PhysicsTestScene test;
    test.Floor();
    // Wall face at x = 2.
    test.Box("Wall", Vector3(2.25f, 1, 0), Vector3(0.5f, 2, 4));
    Rigidbody& body = test.CapsuleBody("Body", Vector3(0, 0.9f, 0), 0.2f, 1.8f);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    for (int i = 0; i < 150; ++i) {
        // A force lasts for one step, so a steady push has to be added again before each one.
        // Unhindered, 20 m/s² for 3 s would carry the body about 90 m.
        body.AddForce(Vector3(20, 0, 0), ForceMode::Acceleration);
        test.Step();
    }
    float x = body.GetTransform().Position().x;
    EXPECT_NEAR(x, 2.0f - 0.2f, 0.01f);
    // The push never lets up, so a low speed shows that the wall cancels it rather than letting
    // velocity build up behind the contact.
    EXPECT_LT(body.Velocity().x, 0.05f);
}

// One row of the force table: what is applied, and the velocity it must leave after a single step.
struct ForceCase {
    ForceMode mode;
    Vector3 amount;
    Vector3 expectedVelocity;  // for a 2 kg body over one 0.02 s step
};

TEST(RigidbodyTest, ForceModesChangeVelocityAsTheirNamesSay) {
    // For the x amount of 10 the rows expect 10 / 2 · 0.02 = 0.1, 10 · 0.02 = 0.2, 10 / 2 = 5 and
    // 10 m/s. Only Force and Acceleration scale with the step, and only Force and Impulse divide
    // by mass.
    const ForceCase cases[] = {
        {ForceMode::Force, Vector3(10, 0, 4), Vector3(10, 0, 4) / 2.0f * kStep},
        {ForceMode::Acceleration, Vector3(10, 0, 4), Vector3(10, 0, 4) * kStep},
        {ForceMode::Impulse, Vector3(10, 0, 4), Vector3(10, 0, 4) / 2.0f},
        {ForceMode::VelocityChange, Vector3(10, 0, 4), Vector3(10, 0, 4)},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.mode));
        PhysicsTestScene test;
        Rigidbody& body = test.SphereBody("Ball", Vector3(0, 10, 0), 0.5f);
        // A mass of 1 would make Force equal to Acceleration and Impulse equal to VelocityChange,
        // and a mix-up between them would go unnoticed.
        body.SetMass(2.0f);
        body.SetUseGravity(false);
        body.AddForce(c.amount, c.mode);
        EXPECT_EQ(body.Velocity(), Vector3(0.0f)) << "forces wait for the step";
        test.Step();
        Vector3 velocity = body.Velocity();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(velocity[axis], c.expectedVelocity[axis], 1e-5f);
        }
        // The change is for one step only.
        test.Step();
        // An unchanged velocity shows that the force was cleared after its step, and also that a
        // new body has no noticeable drag.
        EXPECT_NEAR(glm::length(body.Velocity() - velocity), 0.0f, 1e-5f);
    }
}

TEST(RigidbodyTest, GravityDragAndKinematicFlag) {
    PhysicsTestScene test;
    Rigidbody& falling = test.SphereBody("Falling", Vector3(0, 50, 0), 0.5f);
    Rigidbody& dragged = test.SphereBody("Dragged", Vector3(5, 50, 0), 0.5f);
    dragged.SetUseGravity(false);
    dragged.SetDrag(2.0f);
    dragged.SetVelocity(Vector3(4, 0, 0));
    Rigidbody& kinematic = test.SphereBody("Kinematic", Vector3(10, 50, 0), 0.5f);
    kinematic.SetIsKinematic(true);
    test.Step(50);  // one second

    EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
    // Adding up motion in 0.02 s pieces lands about 0.1 m away from ½·g·t² = 4.905 m, so the
    // tolerance has to be wider than that.
    EXPECT_NEAR(falling.GetTransform().Position().y, 50.0f - 0.5f * 9.81f, 0.15f);

    float speed = dragged.Velocity().x;
    EXPECT_GT(speed, 0.0f);
    EXPECT_LT(speed, 4.0f * 0.2f);  // 4 / (1 + 2·0.02)^50 ≈ 0.56
    // This pins the form of the drag: dividing by 1.04 each step leaves about 0.563 m/s, while
    // multiplying by 0.96 would leave about 0.52 and fail.
    EXPECT_NEAR(speed, 4.0f / std::pow(1.04f, 50.0f), 1e-3f);

    kinematic.AddForce(Vector3(0, 100, 0), ForceMode::VelocityChange);
    test.Step(10);
    // Compared exactly, because neither gravity during the first 50 steps nor the velocity change
    // may move a kinematic body at all.
    EXPECT_EQ(kinematic.GetTransform().Position(), Vector3(10, 50, 0));
}

TEST(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    PhysicsTestScene test;
    Rigidbody& pusher = test.SphereBody("Pusher", Vector3(0, 0, 0), 0.5f);
    pusher.SetIsKinematic(true);
    Rigidbody& ball = test.SphereBody("Ball", Vector3(1.2f, 0, 0), 0.5f);
    ball.SetUseGravity(false);
    for (int i = 0; i < 20; ++i) {
        // The transform is set before the step, which then carries the pose into the simulation.
        // The surfaces start 0.2 m apart, so they meet when the pusher reaches x = 0.2, in the
        // fourth round.
        pusher.GetTransform().SetPosition(Vector3(0.05f * (i + 1), 0, 0));
        test.Step();
    }
    EXPECT_NEAR(pusher.Position().x, 1.0f, 1e-6f);
    // The pusher ends at x = 1 and the radii add up to 1, so the ball should be near 2 or beyond;
    // the bound leaves 0.1 m for overlap. Left alone, the ball would still be at 1.2.
    EXPECT_GT(ball.GetTransform().Position().x, 1.9f) << "pushed ahead of the kinematic body";
}

TEST(RigidbodyTest, FrozenRotationStaysFrozenUnderOffCentreContacts) {
    PhysicsTestScene test;
    test.Floor();
    // A box landing on the edge of a step would tip over if it could turn.
    test.Box("Step", Vector3(0.9f, 0.25f, 0), Vector3(1, 0.5f, 1));
    engine::GameObject& object = test.Object("Crate", Vector3(0, 2, 0));
    // Starting from a turned pose shows that freezing keeps the rotation the body has, and does
    // not reset it to identity.
    object.GetTransform().SetRotation(engine::maths::Euler(0, 30, 0));
    object.AddComponent<physics::BoxCollider>().SetSize(Vector3(1, 1, 1));
    Rigidbody& frozen = object.AddComponent<Rigidbody>();
    frozen.SetConstraints(RigidbodyConstraints::FreezeRotation);

    // The unfrozen twin stands 5 m away along z with its own step, so the two crates cannot touch.
    engine::GameObject& loose = test.Object("Loose", Vector3(0, 2, 5));
    test.Box("Step2", Vector3(0.9f, 0.25f, 5), Vector3(1, 0.5f, 1));
    loose.AddComponent<physics::BoxCollider>().SetSize(Vector3(1, 1, 1));
    loose.AddComponent<Rigidbody>();

    Quaternion start = object.GetTransform().Rotation();
    test.Step(150);
    Quaternion end = object.GetTransform().Rotation();
    // For unit quaternions the absolute dot product is the cosine of half the angle between them,
    // and the sign is dropped because q and -q are the same rotation. A value of 1 means no turn;
    // the 0.999 used below is about 5 degrees.
    EXPECT_NEAR(std::fabs(glm::dot(start, end)), 1.0f, 1e-6f);
    EXPECT_EQ(frozen.AngularVelocity(), Vector3(0.0f));
    // The same fall without the constraint does tip: the test would notice a constraint that
    // had no effect.
    EXPECT_LT(std::fabs(glm::dot(engine::maths::Identity(), loose.GetTransform().Rotation())),
              0.999f);
}

TEST(RigidbodyTest, FrozenPositionAxisDoesNotMove) {
    PhysicsTestScene test;
    Rigidbody& body = test.SphereBody("Ball", Vector3(0, 10, 0), 0.5f);
    body.SetConstraints(RigidbodyConstraints::FreezePositionY);
    // Gravity stays on and the push has an upward part, so the frozen axis has to resist both
    // while x still moves 1 m/s · 0.2 s = 0.2 m.
    body.AddForce(Vector3(1, 5, 0), ForceMode::VelocityChange);
    test.Step(10);
    EXPECT_EQ(body.GetTransform().Position().y, 10.0f);
    EXPECT_NEAR(body.GetTransform().Position().x, 0.2f, 1e-4f);
}

TEST(RigidbodyTest, FastBodiesDoNotTunnelThroughThinWallsInContinuousModes) {
    const physics::CollisionDetectionMode modes[] = {
        physics::CollisionDetectionMode::Continuous,
        physics::CollisionDetectionMode::ContinuousDynamic,
        physics::CollisionDetectionMode::ContinuousSpeculative,
    };
    for (auto mode : modes) {
        SCOPED_TRACE(engine::EnumName(mode));
        PhysicsTestScene test;
        // The wall spans x = 4.975 to 5.025. The ball's centre would go from 4.8 to 6.0 in one
        // step, so its 0.1 m radius overlaps the wall at neither end, and only a test of the path
        // between them can find the hit.
        test.Box("Wall", Vector3(5, 0, 0), Vector3(0.05f, 4, 4));
        Rigidbody& ball = test.SphereBody("Ball", Vector3(0, 0, 0), 0.1f);
        ball.SetUseGravity(false);
        ball.SetCollisionDetectionMode(mode);
        // 60 m/s: 1.2 m a step, far more than the wall is thick.
        ball.SetVelocity(Vector3(60, 0, 0));
        test.Step(20);
        EXPECT_LT(ball.GetTransform().Position().x, 5.0f);
    }
    // Without it the same ball passes through, so the wall really is too thin for steps.
    PhysicsTestScene test;
    test.Box("Wall", Vector3(5, 0, 0), Vector3(0.05f, 4, 4));
    Rigidbody& ball = test.SphereBody("Ball", Vector3(0, 0, 0), 0.1f);
    ball.SetUseGravity(false);
    ball.SetVelocity(Vector3(60, 0, 0));
    test.Step(20);
    EXPECT_GT(ball.GetTransform().Position().x, 5.0f);
}

TEST(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsTestScene test;
    Rigidbody& body = test.SphereBody("Ball", Vector3(0, 10, 0), 0.5f);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3(1, 0, 0));
    test.Step(5);
    // The step after this move adds 1 m/s · 0.02 s to the new place, giving 100.02. The jump
    // itself must not be turned into velocity.
    body.GetTransform().SetPosition(Vector3(100, 3, 0));
    test.Step();
    EXPECT_NEAR(body.GetTransform().Position().x, 100.02f, 1e-4f);
    EXPECT_NEAR(body.GetTransform().Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST(RigidbodyTest, InterpolationShowsPosesBetweenSteps) {
    PhysicsTestScene test;
    Rigidbody& none = test.SphereBody("None", Vector3(0, 0, 0), 0.5f);
    Rigidbody& blended = test.SphereBody("Blended", Vector3(0, 0, 5), 0.5f);
    Rigidbody& ahead = test.SphereBody("Ahead", Vector3(0, 0, 10), 0.5f);
    blended.SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
    ahead.SetInterpolation(physics::RigidbodyInterpolation::Extrapolate);
    for (Rigidbody* body : {&none, &blended, &ahead}) {
        body->SetUseGravity(false);
        body->SetVelocity(Vector3(1, 0, 0));
    }
    // Two whole steps, then half a step's worth of time.
    test.Step(2);
    test.scene.Step(0.01f);
    // Confirms that the half step only advanced the clock, since the poses expected below depend
    // on this fraction.
    ASSERT_NEAR(test.scene.GetClock().StepFraction(), 0.5f, 1e-4f);
    // After two steps the last simulated x is 0.04 and the one before it 0.02. No interpolation
    // shows 0.04, Interpolate shows the midpoint 0.03, and Extrapolate runs half a step ahead to
    // 0.05.
    EXPECT_NEAR(none.GetTransform().Position().x, 0.04f, 1e-5f);
    EXPECT_NEAR(blended.GetTransform().Position().x, 0.03f, 1e-5f);
    EXPECT_NEAR(ahead.GetTransform().Position().x, 0.05f, 1e-5f);
    // The simulation itself is where the last step left it.
    EXPECT_NEAR(blended.Position().x, 0.04f, 1e-5f);
    // Shown poses are not taken for moves by code: the next step goes on from the real pose.
    test.scene.Step(0.01f);
    // This frame completes the third step, 0.04 + 0.02. Had the shown 0.03 been read back as a
    // move, the result would be 0.05.
    EXPECT_NEAR(blended.Position().x, 0.06f, 1e-5f);
    // With the fraction back near zero, Interpolate shows the start of its blend, so the shown
    // pose trails the simulation by up to one step.
    EXPECT_NEAR(blended.GetTransform().Position().x, 0.04f, 1e-5f);
}

TEST(RigidbodyTest, TurningAnInterpolatedBodyEveryFrameKeepsItsSimulatedPosition) {
    PhysicsTestScene test;
    Rigidbody& turned = test.SphereBody("Turned", Vector3(0, 0, 0), 0.5f);
    Rigidbody& plain = test.SphereBody("Plain", Vector3(0, 0, 5), 0.5f);
    turned.SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
    for (Rigidbody* body : {&turned, &plain}) {
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        body->SetVelocity(Vector3(1, 0, 0));
    }
    // Frames shorter than steps, and a facing rule that turns the body in place every frame.
    for (int frame = 0; frame < 90; ++frame) {
        engine::Transform& transform = turned.GetTransform();
        // Only the rotation is written, while the transform's position may be a blended one. If
        // that position were taken over along with the turn, the body would be pulled back again
        // and again and fall behind the plain one.
        transform.SetRotation(engine::maths::Euler(0, 2.0f * frame, 0));
        test.scene.Step(1.0f / 90.0f);
    }
    EXPECT_NEAR(turned.Position().x, plain.Position().x, 1e-5f);
    // The last frame index is 89, and 2 · 89 = 178 degrees.
    EXPECT_NEAR(engine::maths::Yaw(turned.Rotation()), 178.0f, 1e-3f);
    // Moving it by code still teleports it.
    turned.GetTransform().SetPosition(Vector3(10, 0, 0));
    test.Step();
    EXPECT_NEAR(turned.Position().x, 10.02f, 1e-4f);
}

TEST(RigidbodyTest, SmallTurnsOfAnInterpolatedBodyByCodeAddUp) {
    PhysicsTestScene test;
    Rigidbody& turned = test.SphereBody("Turned", Vector3(0, 0, 0), 0.5f);
    turned.SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
    turned.SetUseGravity(false);
    turned.SetConstraints(RigidbodyConstraints::FreezeRotation);
    // A hundredth of a degree a frame, as a slow smooth turn gives.
    for (int frame = 1; frame <= 90; ++frame) {
        // The cosine of half of 0.01 degrees differs from 1 by about 4e-9, which a float cannot
        // hold. A check for changed rotations that relied on a float dot product would therefore
        // miss these turns.
        turned.GetTransform().SetRotation(engine::maths::Euler(0, 0.01f * frame, 0));
        test.scene.Step(1.0f / 90.0f);
    }
    // The tolerance is a tenth of one frame's turn, so losing even the last one would fail.
    EXPECT_NEAR(engine::maths::Yaw(turned.Rotation()), 0.9f, 1e-3f);
}

TEST(RigidbodyTest, TranslatingABodyMovesItWithoutBreakingItsBlend) {
    PhysicsTestScene test;
    Rigidbody& moved = test.SphereBody("Moved", Vector3(0, 0, 0), 0.5f);
    Rigidbody& plain = test.SphereBody("Plain", Vector3(0, 0, 5), 0.5f);
    for (Rigidbody* body : {&moved, &plain}) {
        body->SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
        body->SetUseGravity(false);
        body->SetVelocity(Vector3(1, 0, 0));
    }
    // Frames half a step long, so that every other frame shows a blend; a centimetre up each.
    for (int frame = 0; frame < 50; ++frame) {
        test.scene.Step(0.01f);
        // Translate is called while a blended pose may be on show. Unlike setting the transform's
        // position, it has to shift the body without restarting the blend.
        moved.Translate(Vector3(0, 0.01f, 0));
        // Checked in every frame, because a broken blend would show as a jump in x during the
        // half-step frames and could be gone again by the next whole step.
        EXPECT_NEAR(moved.GetTransform().Position().x, plain.GetTransform().Position().x, 1e-5f)
            << frame;
    }
    // One more frame runs after the last Translate, so that the checks see it applied. The 50
    // moves of 0.01 m add up to 0.5 m.
    test.scene.Step(0.01f);
    EXPECT_NEAR(moved.Position().x, plain.Position().x, 1e-5f);
    EXPECT_NEAR(moved.Position().y, 0.5f, 1e-5f);
    // The shown height matches the simulated one even halfway through a step, so a translation has
    // to apply to both ends of the blend.
    EXPECT_NEAR(moved.GetTransform().Position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(moved.Velocity().x, 1.0f, 1e-5f);
}

TEST(RigidbodyTest, MistakesAreRefusedWithALogLine) {
    // Declared before the scene, so it is destroyed after it and is in place for the scene's whole
    // life.
    engine::LogCapture log;
    PhysicsTestScene test;
    Rigidbody& body = test.SphereBody("Ball", Vector3(0, 10, 0), 0.5f);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3(1, 0, 0));
    // A refused velocity must leave the earlier 1 m/s in force, which is what carries the body to
    // x = 0.02 in the step.
    body.SetVelocity(Vector3(std::nanf(""), 0, 0));
    body.AddForce(Vector3(0, INFINITY, 0), ForceMode::Impulse);
    test.Step();
    // Code that makes one such value usually makes one every step: logged once.
    body.SetVelocity(Vector3(0, 0, -INFINITY));
    EXPECT_NEAR(body.GetTransform().Position().x, 0.02f, 1e-6f);
    EXPECT_EQ(body.GetTransform().Position().y, 10.0f);

    // The sphere stays with the first body; a second one on the same object is created but gets no
    // colliders.
    Rigidbody& second = body.GetGameObject().AddComponent<Rigidbody>();
    EXPECT_TRUE(second.Colliders().empty());
    EXPECT_EQ(body.Colliders().size(), 1u);
    // The whole list is compared, so an extra line or a different order fails too. Both refusals
    // read 0 s because they came before the first step.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "Rigidbody on 'Ball' ignored a velocity that is not finite at 0 s",
                  "Rigidbody on 'Ball' ignored a force that is not finite at 0 s",
                  "'Ball' has more than one Rigidbody; only the first holds its colliders"}));
}

TEST(RigidbodyTest, ABodyWhoseStateOverflowsKeepsItsLastFinitePoseAndIsReportedOnce) {
    engine::LogCapture log;
    PhysicsTestScene test;
    Rigidbody& body = test.SphereBody("Comet", Vector3(0, 1, 0), 0.5f);
    body.SetUseGravity(false);
    // The largest float is about 3.403e38 and a step adds 6e36. After 56 steps x is 3.36e38, still
    // finite; the 57th overflows, at 57 · 0.02 = 1.14 s.
    body.SetVelocity(Vector3(3e38f, 0, 0));
    EXPECT_EQ(test.world.NonFiniteState(), "");
    // 0.02 s a step at 3e38 m/s passes the largest float after about 57 steps.
    test.Step(80);
    const Vector3 position = body.GetTransform().Position();
    // The bound of 3e38 lies below the last finite x, so a pose reset to the origin or stuck at an
    // early step would fail.
    EXPECT_TRUE(std::isfinite(position.x) && position.x > 3e38f) << position.x;
    EXPECT_EQ(test.world.NonFiniteState(), "Rigidbody on 'Comet' at 1.14 s");
    // More than twenty steps follow the overflow, so a single line shows that it is not reported
    // again at each step.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Rigidbody on 'Comet' at 1.14 s turned non-finite in a physics "
                               "step; its transform keeps its last finite pose"}));
}

TEST(RigidbodyTest, TwoWorldsSteppedAlikeGiveIdenticalPoses) {
    // Builds a fresh world on each call and appends 13 floats per body: position, rotation,
    // velocity and angular velocity. Nothing is shared between the two runs except this recipe.
    auto run = [](std::vector<float>& out) {
        PhysicsTestScene test;
        test.Floor();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i) {
            // Four columns 0.35 m apart, with each body starting half a metre above the one
            // before, make spheres and capsules fall onto each other. Contacts like these are
            // where a difference in solving order would show.
            float x = static_cast<float>(i % 4) * 0.35f;
            float y = 1.0f + static_cast<float>(i) * 0.5f;
            Rigidbody& body = (i % 2 == 0)
                                  ? test.SphereBody("Ball", Vector3(x, y, 0.1f * i), 0.2f)
                                  : test.CapsuleBody("Pill", Vector3(x, y, 0), 0.15f, 0.8f);
            body.GetTransform().SetRotation(engine::maths::Euler(10.0f * i, 7.0f * i, 0));
            bodies.push_back(&body);
        }
        for (int step = 0; step < 300; ++step) {
            // The push goes round the twelve bodies in turn, so each gets 25 of the 300.
            bodies[step % bodies.size()]->AddForce(Vector3(0.5f, 0, -0.3f), ForceMode::Impulse);
            test.Step();
        }
        for (Rigidbody* body : bodies) {
            Vector3 p = body->GetTransform().Position();
            Quaternion q = body->GetTransform().Rotation();
            Vector3 v = body->Velocity();
            Vector3 w = body->AngularVelocity();
            out.insert(out.end(),
                       {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z});
        }
    };
    std::vector<float> first;
    std::vector<float> second;
    run(first);
    run(second);
    // Has to stop the test on a mismatch, because the comparison below reads the first vector's
    // length from both.
    ASSERT_EQ(first.size(), second.size());
    // Compares bits, not values within a tolerance, so even a zero of the other sign counts as a
    // difference.
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
}

}  // namespace
