/*
 * Checks colliders in a small physics world, from the surface a ray meets to the way colliders
 * join and leave a Rigidbody. The usual path is to build objects, change a transform or a collider
 * setting, let the world take it over by SyncTransforms or a step, and then read back through
 * rays, overlaps or the height at which a body comes to rest. Rest heights serve as measurements:
 * where the body's origin settles above the floor tells where the bottom of its shape is. Rotation
 * is frozen in many of these tests so that a body cannot tip over and spoil that number.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "tests/platform/physics/PhysicsTestScene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace {

using engine::Vector3;
using physics::RaycastHit;
using physics::Rigidbody;
using physics_test::PhysicsTestScene;

const Vector3 kDown(0, -1, 0);

// For a case that misses, distance and normal are not compared and may hold anything. The
// direction is normalised before use, so distances are in world units whatever its length.
struct ShapeRayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
    Vector3 normal;
};

// A sphere (r 0.5), a box (1 × 2 × 1) and a capsule (r 0.5, height 3) at the origin, the box
// and capsule turned 90° about z so that their long axes lie along x.
TEST(ColliderTest, RaysMeetEachShapeWhereItsSurfaceIs) {
    // From height 5 to the top of a 0.5 sphere is 4.5. A ray at x 0.51 passes 0.01 outside, and a
    // ray that starts inside a shape counts as no hit.
    const ShapeRayCase sphereCases[] = {
        {"from above", {0, 5, 0}, {0, -1, 0}, true, 4.5f, {0, 1, 0}},
        {"grazing miss", {0.51f, 5, 0}, {0, -1, 0}, false, 0, {}},
        {"pointing away", {0, 5, 0}, {0, 1, 0}, false, 0, {}},
        {"from inside", {0, 0.2f, 0}, {0, -1, 0}, false, 0, {}},
    };
    // Turned, the box reaches from -1 to 1 along x and 0.5 up. That gives 5 - 1 = 4 to the end
    // face and 5 - 0.5 = 4.5 to the long side, while x 1.1 lies beyond the end.
    const ShapeRayCase boxCases[] = {
        {"end face", {5, 0, 0}, {-1, 0, 0}, true, 4.0f, {1, 0, 0}},
        {"long side", {0, 5, 0.2f}, {0, -1, 0}, true, 4.5f, {0, 1, 0}},
        {"past the end", {1.1f, 5, 0}, {0, -1, 0}, false, 0, {}},
        {"from inside", {0.9f, 0, 0}, {1, 0, 0}, false, 0, {}},
    };
    // The height includes the caps, so the tip is at 1.5 and the cap centre at 1. At x 1.3 the ray
    // is 0.3 from that centre and meets the cap at height sqrt(0.25 - 0.09) = 0.4, with normal
    // (0.3, 0.4) / 0.5 = (0.6, 0.8).
    const ShapeRayCase capsuleCases[] = {
        {"cap tip", {5, 0, 0}, {-1, 0, 0}, true, 3.5f, {1, 0, 0}},
        {"straight side", {0.5f, 5, 0}, {0, -1, 0}, true, 4.5f, {0, 1, 0}},
        {"round end", {1.0f + 0.3f, 5, 0}, {0, -1, 0}, true, 5.0f - 0.4f, {0.6f, 0.8f, 0}},
        {"beyond the cap", {1.6f, 5, 0}, {0, -1, 0}, false, 0, {}},
        {"from inside", {1.2f, 0, 0}, {1, 0, 0}, false, 0, {}},
    };
    PhysicsTestScene test;
    // All three shapes overlap at the origin. That does no harm, as each ray below is put to one
    // collider and not to the world.
    auto& sphere = test.Sphere("Sphere", Vector3(0), 0.5f);
    auto& box = test.Box("Box", Vector3(0, 0, 0), Vector3(1, 2, 1));
    box.GetTransform().SetRotation(engine::maths::Euler(0, 0, 90));
    auto& capsule = test.Object("Capsule", Vector3(0)).AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3.0f);
    capsule.GetTransform().SetRotation(engine::maths::Euler(0, 0, 90));
    // The turns were written to the transforms; the sync carries them to the shapes before the
    // rays are cast.
    test.world.SyncTransforms();

    auto check = [](const physics::Collider& collider, const ShapeRayCase& c) {
        SCOPED_TRACE(c.name);
        float distance = -1;
        Vector3 normal(0);
        bool hit = collider.Raycast(c.origin, glm::normalize(c.direction), 100, distance, normal);
        ASSERT_EQ(hit, c.hits);
        if (hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
            // The length of the difference catches a normal that points wrongly as well as one
            // that is not of unit length.
            EXPECT_NEAR(glm::length(normal - c.normal), 0.0f, 1e-4f);
        }
    };
    for (const auto& c : sphereCases)
        check(sphere, c);
    for (const auto& c : boxCases)
        check(box, c);
    for (const auto& c : capsuleCases)
        check(capsule, c);
}

TEST(ColliderTest, CapsuleHeightIsEndToEndAndScalesWithTheObject) {
    PhysicsTestScene test;
    test.Floor();
    Rigidbody& body = test.CapsuleBody("Body", Vector3(0, 2, 0), 0.2f, 1.8f);
    body.SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
    test.Step(100);
    // The origin is the capsule's middle, so it rests at half of 1.8. Were the caps added on top
    // of the height, it would rest at 0.9 + 0.2 = 1.1.
    EXPECT_NEAR(body.GetTransform().Position().y, 0.9f, 0.01f);
    auto bounds = body.GetGameObject().GetComponent<physics::CapsuleCollider>()->GetBounds();
    EXPECT_NEAR(bounds.Size().y, 1.8f, 0.01f);
    // The width is twice the radius, 2 × 0.2.
    EXPECT_NEAR(bounds.Size().x, 0.4f, 0.01f);

    // Halving y gives a height of 0.9 and a rest height of 0.45, so a scale set on a body already
    // in the world must reach its shape.
    body.GetTransform().SetLocalScale(Vector3(1, 0.5f, 1));
    test.Step(100);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.45f, 0.01f);
}

TEST(ColliderTest, ChildColliderMovedOrResizedReshapesTheBodyInPlace) {
    PhysicsTestScene test;
    test.Floor();
    engine::GameObject& root = test.Object("Player", Vector3(0, 0, 0));
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
    // Without gravity the root stays at the origin during the ray checks, so the hit heights
    // depend on the child and the capsule alone.
    body.SetUseGravity(false);
    engine::GameObject& child =
        test.Object("Body Collider", Vector3(0, 0.9f, 0), &root.GetTransform());
    auto& capsule = child.AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(1.8f);
    // The collider sits on a child without a body of its own and attaches to the body above it.
    ASSERT_EQ(capsule.AttachedRigidbody(), &body);
    ASSERT_EQ(body.Colliders().size(), 1u);

    std::array<RaycastHit, 2> hits;
    // Moved sideways under the root: rays find it at its new place after a sync.
    child.GetTransform().SetLocalPosition(Vector3(1, 0.9f, 0));
    test.world.SyncTransforms();
    // The ray passes the capsule and then the floor, so two hits are expected, the nearer first.
    ASSERT_EQ(test.world.Raycast(Vector3(1, 5, 0), kDown, 10, hits), 2);
    EXPECT_EQ(hits[0].rigidbody, &body);
    // The top is the child's height plus half the capsule's: 0.9 + 0.9 = 1.8.
    EXPECT_NEAR(hits[0].point.y, 1.8f, 1e-4f);
    // Shrunk: the top comes down with it.
    capsule.SetHeight(1.0f);
    child.GetTransform().SetLocalPosition(Vector3(1, 0.5f, 0));
    test.world.SyncTransforms();
    ASSERT_EQ(test.world.Raycast(Vector3(1, 5, 0), kDown, 10, hits), 2);
    // Now 0.5 + 0.5 = 1.0.
    EXPECT_NEAR(hits[0].point.y, 1.0f, 1e-4f);

    // With gravity the body rests on the capsule's bottom, wherever the child puts it.
    body.SetUseGravity(true);
    body.GetTransform().SetPosition(Vector3(0, 1, 0));
    test.Step(100);
    // The child is 0.5 above the root and the capsule reaches 0.5 down from there, so its bottom
    // is level with the root.
    EXPECT_NEAR(body.GetTransform().Position().y, 0.0f, 0.01f);
    child.GetTransform().SetLocalPosition(Vector3(1, 0.8f, 0));
    test.Step(100);
    // With the child at 0.8 the bottom is 0.3 above the root, so the root comes to rest 0.3 below
    // the floor's surface.
    EXPECT_NEAR(body.GetTransform().Position().y, -0.3f, 0.01f);

    // Switched off, the collider leaves the body's shape: the body falls through the floor.
    capsule.SetEnabled(false);
    // The list changes at once, without a step in between.
    EXPECT_TRUE(body.Colliders().empty());
    test.Step(50);
    EXPECT_LT(body.GetTransform().Position().y, -2.0f);
    capsule.SetEnabled(true);
    EXPECT_EQ(body.Colliders().size(), 1u);
}

// A collider's place comes from its object's transform with the bits the transform's matrix
// gives it, wherever its object stands, on its object's origin or off it: zero coordinates,
// whose sign the whole matrix decides, included.
TEST(ColliderTest, PlaceHasTheBitsOfTheObjectsMatrix) {
    PhysicsTestScene scene;
    engine::Transform& parent = scene.Object("Parent", Vector3(0)).GetTransform();
    engine::Transform& child = scene.Object("Child", Vector3(0), &parent).GetTransform();
    auto& sphere = child.GetGameObject().AddComponent<physics::SphereCollider>();
    // Covers an object without a parent, with a centre that is not set here; the other sphere
    // covers a child and changing centres.
    auto& rootSphere = parent.GetGameObject().AddComponent<physics::SphereCollider>();
    std::mt19937 random(5);
    auto value = [&] {
        // Half of the draws are taken from here, so that zeros of both signs turn up often in
        // positions, rotations and centres.
        const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f};
        return random() % 2 == 0 ? special[random() % 5]
                                 : std::uniform_real_distribution<float>(-2, 2)(random);
    };
    for (int round = 0; round < 2000; ++round) {
        parent.SetLocalPositionAndRotation({value(), value(), value()},
                                           engine::Quaternion(value(), value(), value(), value()));
        child.SetLocalPositionAndRotation({value(), value(), value()},
                                          engine::Quaternion(value(), value(), value(), value()));
        // About half of the rounds put the centre exactly on the object's origin, the rest mostly
        // off it, so both situations are met many times.
        sphere.SetCenter(random() % 2 == 0 ? Vector3(0) : Vector3(value(), value(), value()));
        scene.world.SyncTransforms();
        for (physics::SphereCollider* collider : {&sphere, &rootSphere}) {
            const Vector3 expected = collider->GetTransform().TransformPoint(collider->Center());
            const Vector3 placed = collider->ShapePosition();
            // Compared as bytes because == would take 0.0 and -0.0 for equal and hide a wrong
            // sign.
            ASSERT_EQ(std::memcmp(&placed, &expected, sizeof(placed)), 0)
                << "round " << round << ": " << placed.x << " " << placed.y << " " << placed.z;
        }
    }
}

// A body of one collider holds that collider's shape itself; when a second collider joins, the
// body's shape is made of both, the first where it was last moved to.
TEST(ColliderTest, SecondColliderJoinsTheFirstWhereItWasLastMoved) {
    PhysicsTestScene test;
    test.Floor();
    engine::GameObject& root = test.Object("Player", Vector3(0, 1, 0));
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
    engine::GameObject& child =
        test.Object("Body Collider", Vector3(0, 1, 0), &root.GetTransform());
    auto& capsule = child.AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(1.8f);
    // Moved after the collider was added, so the shape has to follow. The bottom is now 0.5 - 0.9
    // = -0.4 from the root, which therefore rests at 0.4.
    child.GetTransform().SetLocalPosition(Vector3(0, 0.5f, 0));
    test.Step(100);
    ASSERT_NEAR(root.GetTransform().Position().y, 0.4f, 0.01f);

    // A small sphere inside the capsule changes nothing of where the body rests.
    engine::GameObject& inner = test.Object("Inner", Vector3(0, 0, 0), &root.GetTransform());
    // Centred on the capsule's middle with radius 0.1 against 0.2, so it cannot touch the floor
    // first.
    inner.GetTransform().SetLocalPosition(Vector3(0, 0.5f, 0));
    inner.AddComponent<physics::SphereCollider>().SetRadius(0.1f);
    ASSERT_EQ(body.Colliders().size(), 2u);
    test.Step(100);
    // Still 0.4: had the change to a shape of two colliders put the capsule back where it was
    // first added, the rest height would differ.
    EXPECT_NEAR(root.GetTransform().Position().y, 0.4f, 0.01f);
}

// The player's body: a capsule on a child that code refits every frame, taller and shorter as
// the head moves, always standing on the feet.
TEST(ColliderTest, BodyStaysOnTheFloorWhileItsCapsuleIsRefittedEveryFrame) {
    PhysicsTestScene test;
    test.Floor();
    engine::GameObject& root = test.Object("Player", Vector3(0, 0.9f, 0));
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
    engine::GameObject& child =
        test.Object("Body Collider", Vector3(0, 0, 0), &root.GetTransform());
    auto& capsule = child.AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(1.8f);
    child.GetTransform().SetLocalPosition(Vector3(0, 0, 0));
    // Lets the body settle before anything is measured.
    test.Step(50);
    // Both start on the far side of the expected value near 0, so the first sample replaces them.
    float lowest = 1.0f;
    float highest = -1.0f;
    for (int i = 0; i < 500; ++i) {
        // The root is the capsule's middle at 1.8 m; the head bobs by up to 10 cm.
        float height = 1.8f + 0.1f * std::sin(static_cast<float>(i) * 0.1f);
        capsule.SetHeight(height);
        // Moving the middle by half the change in height keeps the bottom still: at 1.9 the middle
        // rises 0.05 and the bottom is 0.05 - 0.95 = -0.9 from the root, as before. Height and
        // position must both be set before the step, or it would see a capsule sunk into the floor
        // or lifted off it.
        child.GetTransform().SetLocalPosition(Vector3(0, (height - 1.8f) * 0.5f, 0));
        test.Step();
        // The capsule's bottom stays 0.9 below the root, so this is its height above the floor,
        // ideally 0.
        float bottom = root.GetTransform().Position().y - 0.9f;
        lowest = std::min(lowest, bottom);
        highest = std::max(highest, bottom);
    }
    // Tracking both extremes over all 500 frames finds a single frame of sinking or hopping that
    // the final position would not show.
    EXPECT_GT(lowest, -0.01f);
    EXPECT_LT(highest, 0.01f);
}

TEST(ColliderTest, TriggerFlagTurnsAColliderIntoAPassableOne) {
    PhysicsTestScene test;
    test.Floor();
    Rigidbody& body = test.CapsuleBody("Body", Vector3(0, 0.9f, 0), 0.2f, 1.8f);
    body.SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
    auto& capsule = *body.GetGameObject().GetComponent<physics::CapsuleCollider>();
    test.Step(20);
    capsule.SetIsTrigger(true);
    // The change of flag moves the collider from the body's colliders to its triggers at once,
    // before a step.
    EXPECT_EQ(body.Triggers().size(), 1u);
    test.Step(25);
    EXPECT_LT(body.GetTransform().Position().y, 0.5f) << "no longer held by the floor";
    // A body's trigger goes with the body.
    std::array<RaycastHit, 2> hits;
    Vector3 at = body.GetTransform().Position();
    // The ray starts 5 above the body's middle and ends 0.5 below it, so it meets the capsule's
    // top after about 4.1. At least one hit is asked for, as the floor can be in reach too.
    ASSERT_GE(test.world.Raycast(at + Vector3(0, 5, 0), kDown, 5.5f, hits), 1);
    EXPECT_EQ(hits[0].collider, &capsule);
    EXPECT_EQ(hits[0].rigidbody, &body);
    capsule.SetIsTrigger(false);
    EXPECT_EQ(body.Colliders().size(), 1u);
}

TEST(ColliderTest, BodyAddedAtRunTimeTakesOverItsObjectsColliders) {
    PhysicsTestScene test;
    test.Floor();
    auto& ball = test.Sphere("Ball", Vector3(0, 3, 0), 0.5f);
    test.Step(10);
    // Compared exactly: a collider without a body is not moved by the steps at all.
    EXPECT_EQ(ball.GetTransform().Position().y, 3.0f) << "static until it has a body";
    Rigidbody& body = ball.GetGameObject().AddComponent<Rigidbody>();
    EXPECT_EQ(ball.AttachedRigidbody(), &body);
    std::array<RaycastHit, 1> hit;
    // The ray crosses the ball and the floor, but the array has room for one hit, so the count is
    // 1 and the hit kept is the nearest.
    ASSERT_EQ(test.world.Raycast(Vector3(0, 5, 0), kDown, 10, hit), 1);
    EXPECT_EQ(hit[0].rigidbody, &body);
    test.Step(100);
    // A ball rests with its middle one radius above the floor.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.01f);
    // Removing the body leaves the collider static where it is.
    test.scene.DestroyImmediate(body);
    // Destroying the body component must clear the collider's link to it, or the collider would
    // point to a destroyed object.
    EXPECT_EQ(ball.AttachedRigidbody(), nullptr);
    ASSERT_EQ(test.world.Raycast(Vector3(0, 5, 0), kDown, 10, hit), 1);
    EXPECT_EQ(hit[0].collider, &ball);
    EXPECT_EQ(hit[0].rigidbody, nullptr);
}

TEST(ColliderTest, NestedBodyClaimsTheCollidersBelowIt) {
    PhysicsTestScene test;
    engine::GameObject& outer = test.Object("Outer", Vector3(0));
    Rigidbody& outerBody = outer.AddComponent<Rigidbody>();
    auto& outerBall = outer.AddComponent<physics::SphereCollider>();
    engine::GameObject& inner = test.Object("Inner", Vector3(2, 0, 0), &outer.GetTransform());
    auto& innerBall = inner.AddComponent<physics::SphereCollider>();
    // With no body on its own object, the inner ball belongs to the one above.
    EXPECT_EQ(innerBall.AttachedRigidbody(), &outerBody);
    Rigidbody& innerBody = inner.AddComponent<Rigidbody>();
    EXPECT_EQ(innerBall.AttachedRigidbody(), &innerBody);
    EXPECT_EQ(outerBall.AttachedRigidbody(), &outerBody);
    // The inner ball must also have left the outer body's list; otherwise two bodies would carry
    // the same shape.
    EXPECT_EQ(outerBody.Colliders().size(), 1u);
    inner.SetActive(false);
    EXPECT_EQ(innerBall.AttachedRigidbody(), nullptr);
    inner.SetActive(true);
    // Switched on again, it returns to the nearest body, its own, and not to the outer one.
    EXPECT_EQ(innerBall.AttachedRigidbody(), &innerBody);
}

TEST(ColliderTest, DestroyedBodiesAndCollidersLeaveTheWorld) {
    PhysicsTestScene test;
    test.Floor();
    engine::GameObject& root = test.Object("Player", Vector3(0, 1, 0));
    root.AddComponent<Rigidbody>();
    // Both parts belong to the player's body, so destroying the root must take out two colliders
    // along with one body.
    for (int i = 0; i < 2; ++i) {
        test.Object("Part", Vector3(0.3f * i, 1, 0), &root.GetTransform())
            .AddComponent<physics::SphereCollider>()
            .SetRadius(0.2f);
    }
    Rigidbody& single = test.SphereBody("Ball", Vector3(3, 1, 0), 0.3f);
    test.Step(10);
    // The bodies are the player and the ball; the colliders are the floor, the two parts and the
    // ball's sphere.
    ASSERT_EQ(test.world.BodyCount(), 2u);
    ASSERT_EQ(test.world.ColliderCount(), 4u);
    test.scene.Destroy(root);
    // Removes the collider alone. The ball's body stays in the world without a shape, which is why
    // one body is still counted below.
    test.scene.DestroyImmediate(*single.GetGameObject().GetComponent<physics::SphereCollider>());
    test.Step(10);
    EXPECT_EQ(test.world.BodyCount(), 1u);
    EXPECT_EQ(test.world.ColliderCount(), 1u);
    EXPECT_TRUE(single.Colliders().empty());
    std::array<RaycastHit, 4> hits;
    // Only the floor is left on this line. The array has room for more, so a part left behind
    // would raise the count.
    EXPECT_EQ(test.world.Raycast(Vector3(0, 5, 0), kDown, 10, hits), 1);
    std::array<physics::Collider*, 4> found;
    EXPECT_EQ(test.world.OverlapSphere(Vector3(0, 1, 0), 2.0f, found), 1);
}

TEST(ColliderTest, MaterialsDecideSlidingAndBouncing) {
    PhysicsTestScene test;
    test.Floor();
    physics::PhysicsMaterial ice;
    ice.dynamicFriction = 0.0f;
    ice.staticFriction = 0.0f;
    // The lower friction of the two surfaces wins, so the box slides whatever the floor's friction
    // is.
    ice.frictionCombine = physics::PhysicsMaterialCombine::Minimum;
    physics::PhysicsMaterial rubber;
    rubber.bounciness = 1.0f;
    // The higher bounciness wins, so the floor cannot dampen the ball's.
    rubber.bounceCombine = physics::PhysicsMaterialCombine::Maximum;

    auto slider = [&](const char* name, float z, const physics::PhysicsMaterial* material) {
        // Half of the 0.5 box is 0.25, so it starts flat on the floor and friction acts from the
        // beginning. Each box has its own z, which keeps them out of each other's way.
        engine::GameObject& object = test.Object(name, Vector3(0, 0.25f, z));
        auto& box = object.AddComponent<physics::BoxCollider>();
        box.SetSize(Vector3(0.5f));
        if (material)
            box.SetMaterial(*material);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        // Keeps the box from tipping over under friction, so that its speed shows sliding only.
        body.SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
        body.SetVelocity(Vector3(3, 0, 0));
        return &body;
    };
    Rigidbody* gripping = slider("Gripping", 0, nullptr);
    Rigidbody* sliding = slider("Sliding", 3, &ice);
    Rigidbody& ball = test.SphereBody("Ball", Vector3(0, 3, -3), 0.25f);
    ball.GetGameObject().GetComponent<physics::SphereCollider>()->SetMaterial(rubber);
    test.Step(50);
    EXPECT_NEAR(gripping->Velocity().x, 0.0f, 0.01f);
    // Without friction the starting speed of 3 must last through all 50 steps, while the box with
    // the default material has stopped.
    EXPECT_NEAR(sliding->Velocity().x, 3.0f, 0.01f);
    // Dropped from 2.75 m above the floor, a fully bouncy ball comes back up high.
    float highest = 0.0f;
    // The highest point is taken only after the first 50 steps, so that the starting height of the
    // drop does not pass the check by itself.
    for (int i = 0; i < 100; ++i) {
        test.Step();
        highest = std::max(highest, ball.GetTransform().Position().y);
    }
    EXPECT_GT(highest, 2.0f);
}

TEST(ColliderTest, SettingsAreDescribedOnceWithReadableNames) {
    // Collects the names a scene file would carry.
    struct Names : engine::SettingsVisitor {
        std::vector<std::string> names;
        // A null name is kept as an empty string, since a std::string must not be built from a
        // null pointer.
        void Add(const char* name) { names.emplace_back(name ? name : ""); }
        void Value(const char* n, bool&) override { Add(n); }
        void Value(const char* n, int&) override { Add(n); }
        void Value(const char* n, float&) override { Add(n); }
        void Value(const char* n, std::string&) override { Add(n); }
        void Value(const char* n, engine::Vector2&) override { Add(n); }
        void Value(const char* n, engine::Vector3&) override { Add(n); }
        void Value(const char* n, engine::Quaternion&) override { Add(n); }
        void Value(const char* n, engine::Color&) override { Add(n); }
        void Value(const char* n, engine::LayerMask&) override { Add(n); }
        void EnumValue(const char* n, int&, const engine::EnumDescription&) override { Add(n); }
        // References, owned objects, records and lists are noted by their own name and not
        // entered, so each adds one entry at this level.
        void Reference(const char* n, engine::ReferenceAccess&) override { Add(n); }
        void OwnedObject(const char* n, engine::ObjectSlotAccess&) override { Add(n); }
        void Record(const char* n, engine::RecordAccess&) override { Add(n); }
        void List(const char* n, engine::ListAccess&) override { Add(n); }
    };
    using List = std::vector<std::string>;
    physics::CapsuleCollider capsule;
    Names capsuleNames;
    capsule.DescribeSettings(capsuleNames);
    // Comparing whole lists fixes the order as well, and shows a setting that is described twice
    // or left out.
    EXPECT_EQ(capsuleNames.names, (List{"isTrigger", "material", "center", "radius", "height"}));

    // Constraint flags are stored as one switch an axis and read back into the flags.
    struct FreezeY : Names {
        using Names::Value;
        // Sets one switch through the reference it is given, as a loader would. Declaring this
        // overload alone would hide the inherited ones of the same name, which the using line
        // keeps visible.
        void Value(const char* n, bool& value) override {
            Add(n);
            if (std::string(n) == "freezePositionY")
                value = true;
        }
    };
    Rigidbody body;
    FreezeY bodyNames;
    body.DescribeSettings(bodyNames);
    EXPECT_EQ(bodyNames.names,
              (List{"mass", "drag", "angularDrag", "useGravity", "isKinematic", "interpolation",
                    "collisionDetectionMode", "freezePositionX", "freezePositionY",
                    "freezePositionZ", "freezeRotationX", "freezeRotationY", "freezeRotationZ"}));
    // The full set is compared, so this shows that the switch reached the flags and that the five
    // others stayed off.
    EXPECT_EQ(body.Constraints(), physics::RigidbodyConstraints::FreezePositionY);
}

}  // namespace
