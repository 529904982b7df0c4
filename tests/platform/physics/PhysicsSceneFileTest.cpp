/*
 * Turns scene text into live physics objects and checks the result three ways. The parsed values
 * must reach the components, the scene must survive being written, reloaded and written again, and
 * the loaded bodies must fall and answer a raycast. One type registry, filled before its first
 * use, serves both the loader and the writer.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestScene.h"
#include "tovra/platform/physics/PhysicsTypes.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"

namespace {

using engine::Vector3;

// The capsule's centre starts at 0.5 + 0.9 = 1.4 m and half its height is 0.9 m, so its bottom is
// 0.5 m above the floor's top at y = 0.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Floor", "layer": 3, "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Player", "transform": {"position": [0, 0.5, 0]},
     "components": [{"type": "Rigidbody", "mass": 70, "interpolation": "Interpolate",
                     "freezeRotationX": true, "freezeRotationY": true,
                     "freezeRotationZ": true}],
     "children": [
       {"name": "Body Collider", "transform": {"position": [0, 0.9, 0]},
        "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 1.8,
                        "material": {"dynamicFriction": 0, "staticFriction": 0,
                                     "frictionCombine": "Minimum"}}]}]}
  ]
})";

TEST(PhysicsSceneFileTest, BodiesAndCollidersLoadFromAScene) {
    scenefile::TypeRegistry registry;
    physics::RegisterPhysicsTypes(registry);
    physics_test::PhysicsTestScene test;
    scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(test.scene, kScene);
    ASSERT_TRUE(result.Ok()) << result.ToString();

    auto* body = test.scene.Find("Player")->GetComponent<physics::Rigidbody>();
    auto* capsule =
        test.scene.Find("Player/Body Collider")->GetComponent<physics::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(body->Mass(), 70.0f);
    EXPECT_EQ(body->Interpolation(), physics::RigidbodyInterpolation::Interpolate);
    // The three separate freezeRotation flags in the text combine into this one value.
    EXPECT_EQ(body->Constraints(), physics::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(capsule->Material().frictionCombine, physics::PhysicsMaterialCombine::Minimum);
    // The capsule sits on a child object, so it has to find its body on the parent.
    EXPECT_EQ(capsule->AttachedRigidbody(), body);

    // Written back and loaded again, the scene writes the same text.
    std::string written = scenefile::SceneWriter(registry).Write(test.scene);
    // A second, empty scene keeps the first scene's objects out of the second text.
    physics_test::PhysicsTestScene again;
    scenefile::LoadResult reloaded = scenefile::SceneLoader(registry).Load(again.scene, written);
    ASSERT_TRUE(reloaded.Ok()) << reloaded.ToString();
    EXPECT_EQ(scenefile::SceneWriter(registry).Write(again.scene), written);
    // If the writer dropped a field, both texts could lack it and still be equal, so one field is
    // looked for by name.
    EXPECT_NE(written.find("\"freezeRotationY\": true"), std::string::npos) << written;

    // Dropped 0.5 m, the capsule's bottom comes to rest on the floor's top.
    test.Step(100);
    EXPECT_NEAR(body->GetTransform().Position().y, 0.0f, 0.01f);
    physics::RaycastHit hit;
    // The ray comes down through the player; only the mask for layer 3, set on the floor in the
    // text, makes the floor the reported hit.
    ASSERT_TRUE(test.world.Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10,
                                   engine::LayerMask::Only(3)));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Floor");
}

}  // namespace
