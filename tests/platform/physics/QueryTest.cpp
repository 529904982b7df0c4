/*
 * Sends rays and overlap spheres into small scenes and checks the count returned and the entries
 * written to a buffer the caller owns. Rays fill it nearest first; for overlaps no order is relied
 * on. Layer masks and the trigger rule narrow what is found. Queries work on the world's own copy
 * of the poses, so a transform moved by code is seen there only after a sync.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/platform/physics/PhysicsTestScene.h"

namespace {

using engine::LayerMask;
using engine::Vector3;
using physics::Collider;
using physics::QueryTriggerInteraction;
using physics::RaycastHit;
using physics_test::PhysicsTestScene;

const Vector3 kDown(0, -1, 0);

TEST(QueryTest, RayReportsHitsNearestFirstWithPointNormalAndBody) {
    PhysicsTestScene test;
    auto& floor = test.Floor();
    auto& low = test.Box("Low", Vector3(0, 1, 0), Vector3(1, 1, 1));             // top at 1.5
    physics::Rigidbody& ball = test.SphereBody("Ball", Vector3(0, 3, 0), 0.5f);  // top at 3.5
    std::array<RaycastHit, 8> hits;
    // From y = 10 the tops lie 6.5, 8.5 and 10 m away, which fixes the expected order: ball, box,
    // floor.
    int count = test.world.Raycast(Vector3(0, 10, 0), kDown, 100.0f, hits);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(hits[0].rigidbody, &ball);
    EXPECT_NEAR(hits[0].distance, 6.5f, 1e-5f);
    EXPECT_EQ(hits[1].collider, &low);
    // A collider with no Rigidbody is reported with a null body, so callers have to check before
    // using it.
    EXPECT_EQ(hits[1].rigidbody, nullptr);
    EXPECT_NEAR(hits[1].point.y, 1.5f, 1e-5f);
    EXPECT_EQ(hits[2].collider, &floor);
    EXPECT_NEAR(hits[2].normal.y, 1.0f, 1e-6f);

    // A short ray stops before the floor; a one-element buffer takes the nearest hit.
    EXPECT_EQ(test.world.Raycast(Vector3(0, 10, 0), kDown, 9.0f, hits), 2);
    std::array<RaycastHit, 1> one;
    ASSERT_EQ(test.world.Raycast(Vector3(0, 10, 0), kDown, 100.0f, one), 1);
    EXPECT_EQ(one[0].rigidbody, &ball);
    // The direction need not be of unit length; a zero one sees nothing.
    EXPECT_EQ(test.world.Raycast(Vector3(0, 10, 0), kDown * 5.0f, 100.0f, hits), 3);
    EXPECT_EQ(test.world.Raycast(Vector3(0, 10, 0), Vector3(0.0f), 100.0f, hits), 0);
}

TEST(QueryTest, RayStartingInsideAColliderSkipsItAndFindsTheFloor) {
    PhysicsTestScene test;
    auto& floor = test.Floor();
    // The body capsule's bottom is on the floor; the ground ray starts 0.1 m above its feet.
    test.CapsuleBody("Body", Vector3(0, 0.9f, 0), 0.2f, 1.8f);
    test.Step();
    // The ray starts inside the capsule's lower cap. With room for one hit, a report of the
    // capsule would take the floor's place, so finding the floor proves the capsule was skipped.
    std::array<RaycastHit, 1> hit;
    ASSERT_EQ(test.world.Raycast(Vector3(0, 0.1f, 0), kDown, 0.2f, hit), 1);
    EXPECT_EQ(hit[0].collider, &floor);
    EXPECT_NEAR(hit[0].distance, 0.1f, 0.01f);
}

TEST(QueryTest, TriggersAreFallenThroughAndSeenByRule) {
    PhysicsTestScene test;
    test.Floor();
    auto& trigger = test.Box("Trigger", Vector3(0, 2, 0), Vector3(2, 0.5f, 2));
    trigger.SetIsTrigger(true);
    physics::Rigidbody& ball = test.SphereBody("Ball", Vector3(0, 4, 0), 0.25f);
    // Two seconds are ample for the fall. Had the trigger held the ball, it would rest at 2.25 +
    // 0.25 = 2.5 m instead.
    test.Step(100);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.01f) << "fell through to the floor";

    std::array<RaycastHit, 4> hits;
    // At x = 0.5 the ray misses the ball, whose radius is 0.25, but still crosses the trigger,
    // which reaches x = 1. The counts below are therefore trigger and floor alone.
    Vector3 origin(0.5f, 5, 0);
    ASSERT_EQ(test.world.Raycast(origin, kDown, 10, hits, LayerMask::Everything(),
                                 QueryTriggerInteraction::Ignore),
              1);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Floor");
    ASSERT_EQ(test.world.Raycast(origin, kDown, 10, hits, LayerMask::Everything(),
                                 QueryTriggerInteraction::Collide),
              2);
    EXPECT_EQ(hits[0].collider, &trigger);
    // The engine's default hits triggers, unless the world says otherwise.
    EXPECT_EQ(test.world.Raycast(origin, kDown, 10, hits), 2);
    test.world.SetQueriesHitTriggers(false);
    EXPECT_EQ(test.world.Raycast(origin, kDown, 10, hits), 1);
}

TEST(QueryTest, LayerMasksSelectWhatQueriesSee) {
    PhysicsTestScene test;
    auto& floor = test.Floor();
    auto& crate = test.Box("Crate", Vector3(0, 1, 0), Vector3(1, 1, 1));
    // The layer changes after the collider is added, with no step or sync before the queries, so
    // they must pick up the new layer by themselves.
    crate.GetGameObject().SetLayer(8);
    std::array<RaycastHit, 4> hits;
    ASSERT_EQ(test.world.Raycast(Vector3(0, 5, 0), kDown, 10, hits, LayerMask::Only(8)), 1);
    EXPECT_EQ(hits[0].collider, &crate);
    // Inverting the single bit selects every layer except 8, so the ray passes through the crate
    // to the floor.
    ASSERT_EQ(test.world.Raycast(Vector3(0, 5, 0), kDown, 10, hits, LayerMask{~(1u << 8)}), 1);
    EXPECT_EQ(hits[0].collider, &floor);
    EXPECT_EQ(test.world.Raycast(Vector3(0, 5, 0), kDown, 10, hits, LayerMask::Nothing()), 0);

    std::array<Collider*, 4> found;
    // The sphere spans y = -0.4 to 0.6, so it reaches both the floor's top at 0 and the crate's
    // underside at 0.5.
    EXPECT_EQ(test.world.OverlapSphere(Vector3(0, 0.1f, 0), 0.5f, found, LayerMask::Only(8)), 1);
    EXPECT_EQ(test.world.OverlapSphere(Vector3(0, 0.1f, 0), 0.5f, found), 2);
}

TEST(QueryTest, OverlapSphereFindsTouchedCollidersOnly) {
    PhysicsTestScene test;
    auto& ball = test.Sphere("Ball", Vector3(0, 0, 0), 0.5f);
    auto& box = test.Box("Box", Vector3(3, 0, 0), Vector3(1, 1, 1));
    auto& zone = test.Box("Zone", Vector3(0, 0, 3), Vector3(1, 1, 1));
    zone.SetIsTrigger(true);
    std::array<Collider*, 4> found;
    // Reaches the sphere's surface and the box's face (x = 2.5) but not the zone.
    ASSERT_EQ(test.world.OverlapSphere(Vector3(1.5f, 0, 0), 1.01f, found), 2);
    // The order of overlap results is not assumed: whichever entry is not the ball must be the
    // box.
    EXPECT_EQ(found[0] == &ball ? found[1] : found[0], &box);
    // Inside a shape counts; triggers follow the rule; a full buffer stops the query.
    EXPECT_EQ(test.world.OverlapSphere(Vector3(0, 0, 3), 0.01f, found), 1);
    EXPECT_EQ(test.world.OverlapSphere(Vector3(0, 0, 3), 0.01f, found, LayerMask::Everything(),
                                       QueryTriggerInteraction::Ignore),
              0);
    // Two colliders are touched but one is returned, so a count equal to the buffer's size does
    // not tell whether more were there.
    EXPECT_EQ(test.world.OverlapSphere(Vector3(1.5f, 0, 0), 1.01f, std::span(found).first(1)), 1);
    // With radius 0.9 the sphere spans x = 0.6 to 2.4 and falls 0.1 m short of both shapes.
    EXPECT_EQ(test.world.OverlapSphere(Vector3(1.5f, 0, 0), 0.9f, found), 0);
}

TEST(QueryTest, MovedTransformsAreSeenAfterSyncing) {
    PhysicsTestScene test;
    auto& crate = test.Box("Crate", Vector3(0, 0, 0), Vector3(1, 1, 1));
    physics::Rigidbody& body = test.SphereBody("Ball", Vector3(5, 0, 0), 0.5f);
    body.SetUseGravity(false);
    std::array<RaycastHit, 2> hits;
    // One moved object has a body and the other only a collider; the sync has to carry both.
    crate.GetTransform().SetPosition(Vector3(0, 0, 10));
    body.GetTransform().SetPosition(Vector3(5, 0, 10));
    // Until synced, queries see the old places.
    EXPECT_EQ(test.world.Raycast(Vector3(0, 5, 0), kDown, 10, hits), 1);
    test.world.SyncTransforms();
    EXPECT_EQ(test.world.Raycast(Vector3(0, 5, 0), kDown, 10, hits), 0);
    ASSERT_EQ(test.world.Raycast(Vector3(0, 5, 10), kDown, 10, hits), 1);
    EXPECT_EQ(hits[0].collider, &crate);
    ASSERT_EQ(test.world.Raycast(Vector3(5, 5, 10), kDown, 10, hits), 1);
    EXPECT_EQ(hits[0].rigidbody, &body);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-5f);
}

}  // namespace
