/*
 * Checks that a physics world, once built and warmed up, steps and answers queries without
 * allocating memory, and that the physics types can be looked up and made by name. Two counters
 * watch the first part, one for the ordinary heap and one behind Bullet's allocation hooks. The
 * scene mixes resting, rolling, compound, refitted and fast bodies, and the same frame function
 * runs first as warm-up and then under measurement, so that growth of buffers falls into the first
 * run.
 */
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdlib>

#include "tests/platform/physics/PhysicsTestScene.h"
#include "tests/support/AllocationCounter.h"
#include "tovra/platform/physics/PhysicsTypes.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

using engine::Vector3;
using physics::Rigidbody;
using physics_test::PhysicsTestScene;

// Global because the hooks are plain functions without an object to count in. It is not set back,
// so a measurement is the difference of two readings.
std::size_t g_bulletAllocations = 0;

void* CountingAllocate(std::size_t size) {
    ++g_bulletAllocations;
    return std::malloc(size);
}

// Must match the malloc above, as Bullet hands back here what it got there. Frees are not counted.
void CountingFree(void* memory) {
    std::free(memory);
}

// Bullet allocates through its own hooks, outside operator new; both are counted.
class BulletAllocations {
public:
    BulletAllocations() { btAlignedAllocSetCustom(&CountingAllocate, &CountingFree); }
    // Null pointers give Bullet its default allocation functions back.
    ~BulletAllocations() { btAlignedAllocSetCustom(nullptr, nullptr); }
    std::size_t Count() const { return g_bulletAllocations; }
};

// A pair that forms with a body of several colliders (a Bullet compound) allocates in Bullet the
// first time; the measured loop forms no such pair that the warm-up did not.
TEST(PhysicsAllocationTest, BuiltWorldStepsAndQueriesWithoutAllocating) {
    // Declared before the scene and so destroyed after it: memory taken through the counting hooks
    // is also released through them.
    BulletAllocations bullet;
    PhysicsTestScene test;
    test.Floor();
    test.Box("Wall", Vector3(3, 1, 0), Vector3(0.2f, 2, 6));
    test.Box("Zone", Vector3(-3, 1, 0), Vector3(2, 2, 2)).SetIsTrigger(true);
    for (int i = 0; i < 16; ++i) {
        // Two rows of eight: i % 8 sets x from -2 to 1.5, and the whole-number i / 8 sets z to -2
        // or 0.
        Rigidbody& body = test.CapsuleBody(
            "Resting", Vector3(-2.0f + 0.5f * (i % 8), 0.9f, -2.0f + 2.0f * (i / 8)), 0.2f, 1.8f);
        body.SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
        body.SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
    }
    for (int i = 0; i < 4; ++i) {
        test.SphereBody("Rolling", Vector3(-2.0f + i, 0.3f, 3), 0.3f)
            .SetCollisionDetectionMode(physics::CollisionDetectionMode::Continuous);
    }
    // A body of two colliders (a compound) resting on the floor.
    engine::GameObject& dumbbell = test.Object("Dumbbell", Vector3(2, 0.3f, 3));
    for (float side : {-0.4f, 0.4f}) {
        test.Object("Weight", Vector3(2 + side, 0.3f, 3), &dumbbell.GetTransform())
            .AddComponent<physics::SphereCollider>()
            .SetRadius(0.3f);
    }
    dumbbell.AddComponent<Rigidbody>();

    // A body like the player's: a root body with its capsule on a child that code moves and
    // resizes every frame.
    engine::GameObject& root = test.Object("Player", Vector3(0, 0, 5));
    Rigidbody& player = root.AddComponent<Rigidbody>();
    player.SetUseGravity(false);
    player.SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
    engine::GameObject& child =
        test.Object("Body Collider", Vector3(0, 0.9f, 5), &root.GetTransform());
    auto& capsule = child.AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(1.8f);

    // A fast body whose steps are swept, thrown at the wall again and again.
    Rigidbody& shot = test.SphereBody("Shot", Vector3(-1, 1, -1), 0.1f);
    shot.SetUseGravity(false);
    shot.SetCollisionDetectionMode(physics::CollisionDetectionMode::ContinuousDynamic);

    std::array<physics::RaycastHit, 1> hit;
    std::array<physics::Collider*, 8> touched;
    auto frame = [&](int i) {
        // Runs from 0 to 0.95 and starts again every 20 frames. The capsule's middle is set to
        // half its height, 0.85 + 0.5 × wave, so it grows upwards while its bottom stays level
        // with the root.
        float wave = 0.05f * static_cast<float>(i % 20);
        capsule.SetHeight(1.7f + wave);
        child.GetTransform().SetLocalPosition(Vector3(wave, 0.85f + 0.5f * wave, 0));
        // Stands in for gravity, which is switched off on this body, so the path for applied
        // forces is measured too.
        player.AddForce(Vector3(0, -9.81f, 0), physics::ForceMode::Acceleration);
        // Puts the shot back every tenth frame, so new contacts with the wall keep forming during
        // the measurement.
        if (i % 10 == 0) {
            shot.GetTransform().SetPosition(Vector3(-1, 1, -1));
            shot.SetVelocity(Vector3(60, 0, 0));
        }
        test.Step();
        test.world.Raycast(root.GetTransform().Position() + Vector3(0, 0.1f, 0), Vector3(0, -1, 0),
                           0.2f, hit);
        test.world.OverlapSphere(Vector3(0, 1, 0), 2.0f, touched);
        test.world.SyncTransforms();
    };
    // A hundred frames cover five rounds of the wave and ten throws. The measured loop starts from
    // i = 0 again and repeats the same pattern.
    for (int i = 0; i < 100; ++i) {
        frame(i);
    }

    // Created only now, so that building and warm-up are not counted.
    testing_support::AllocationCounter heap;
    std::size_t bulletBefore = bullet.Count();
    for (int i = 0; i < 1000; ++i) {
        frame(i);
    }
    std::array<physics::RaycastHit, 8> hits;
    for (int i = 0; i < 1000; ++i) {
        // Sweeps x from -3 to just under 3, across the bodies; the hits go into a fixed array
        // owned by the caller.
        float x = -3.0f + 0.006f * static_cast<float>(i);
        test.world.Raycast(Vector3(x, 5, 0), Vector3(0, -1, 0.1f), 20.0f, hits);
    }
    EXPECT_EQ(heap.Count(), 0u);
    EXPECT_EQ(bullet.Count() - bulletBefore, 0u);
}

TEST(PhysicsTypesTest, EveryPhysicsTypeIsRegisteredByItsClassName) {
    scenefile::TypeRegistry registry;
    physics::RegisterPhysicsTypes(registry);
    for (const char* name : {"Rigidbody", "CapsuleCollider", "BoxCollider", "SphereCollider"}) {
        SCOPED_TRACE(name);
        const scenefile::TypeInfo* info = registry.Find(name);
        // ASSERT and not EXPECT, since the next line reads through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isComponent);
        EXPECT_NE(registry.Create(name), nullptr);
    }
    // The created object lives only until the end of this statement, which is enough to compare
    // the cast with null.
    EXPECT_NE(dynamic_cast<physics::CapsuleCollider*>(registry.Create("CapsuleCollider").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<physics::PhysicsMaterial*>(registry.Create("PhysicsMaterial").get()),
              nullptr);
    ASSERT_NE(registry.Find("Collider"), nullptr);
    // The base type can be found by name but has no create function, so it can be looked up and
    // not made.
    EXPECT_FALSE(registry.Find("Collider")->create);
}

}  // namespace
