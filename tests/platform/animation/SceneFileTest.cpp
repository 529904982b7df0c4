// A generated rig is stored with its scene: writing, loading and writing again keeps every
// setting, and the loaded rig works.

#include <gtest/gtest.h>

#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/animation/MultiParentConstraint.h"
#include "tovra/platform/animation/RegisterAnimationTypes.h"
#include "tovra/platform/animation/RigBuilder.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/animation/TwoBoneIKConstraint.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"

namespace animation {
namespace {

using engine::Vector3;

// The scene goes to text, into a second, empty scene and back to text, and the two texts must
// match. The later checks look at the loaded objects themselves and step the rig, which comparing
// texts cannot cover.
TEST(AnimationSceneFile, GeneratedRigSurvivesWritingAndLoading) {
    scenefile::TypeRegistry registry;
    RegisterAnimationTypes(registry);

    engine::Scene original;
    Animator& animator = MannequinBuilder::Build(original, 1.7f);
    // Set to true so that a lost parameter shows when the loaded Animator is asked for it below.
    animator.SetBool("isNearObject", true);
    AnimationClip clip;
    clip.name = "Wave";
    clip.events.emplace_back(0.5f, "HandleAnimationEvent", "bird");
    animator.clips.push_back(clip);
    auto& face = animator.GetGameObject().AddComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->AddBlendShape("Smile");
    // The mesh comes before the weight because index 0 means a shape of the current mesh, here
    // "Smile". Without the mesh the index would be out of range and the weight ignored.
    face.SetSharedMesh(mesh);
    face.SetBlendShapeWeight(0, 30.0f);

    auto& builder = animator.GetGameObject().AddComponent<RigBuilder>();
    engine::GameObject& rigObject = original.CreateObject("VR IK Rig", &animator.GetTransform());
    builder.layers.emplace_back(&rigObject.AddComponent<Rig>(), true);
    engine::Transform& handTarget = original.CreateObject("Hand Target").GetTransform();
    // Both targets stand at the top of the scene, outside the mannequin, so the constraints hold
    // references that cross from one object tree to another.
    handTarget.SetPosition(Vector3(0.3f, 1.1f, 0.3f));
    engine::Transform& headTarget = original.CreateObject("Head Target").GetTransform();
    headTarget.SetPosition(Vector3(0.0f, 1.5f, 0.1f));

    engine::GameObject& armObject =
        original.CreateObject("Right Arm IK", &rigObject.GetTransform());
    auto& arm = armObject.AddComponent<TwoBoneIKConstraint>();
    arm.data.root = animator.GetBoneTransform(HumanBodyBones::RightUpperArm);
    arm.data.mid = animator.GetBoneTransform(HumanBodyBones::RightLowerArm);
    arm.data.tip = animator.GetBoneTransform(HumanBodyBones::RightHand);
    arm.data.target = &handTarget;
    engine::GameObject& bend =
        original.CreateObject("Right Arm IK Bend Goal", &armObject.GetTransform());
    bend.GetTransform().SetLocalPosition(Vector3(3, 0, 1));
    arm.data.hint = &bend.GetTransform();
    auto& headIK = original.CreateObject("Head IK", &rigObject.GetTransform())
                       .AddComponent<MultiParentConstraint>();
    headIK.data.constrainedObject = animator.GetBoneTransform(HumanBodyBones::Head);
    // A single source at weight 1 leaves nothing to blend with, so the head is expected right on
    // its target after a step.
    headIK.data.sourceObjects.emplace_back(&headTarget, 1.0f);

    scenefile::SceneWriter writer(registry);
    // Written before any step, so the text holds the pose as built and not one solved by the rig.
    const std::string text = writer.Write(original);

    engine::Scene loaded;
    scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(loaded, text);
    ASSERT_TRUE(result.Ok()) << result.ToString();
    EXPECT_EQ(writer.Write(loaded), text);

    engine::GameObject* model = loaded.Find("Mannequin");
    ASSERT_NE(model, nullptr);
    Animator* loadedAnimator = model->GetComponent<Animator>();
    ASSERT_NE(loadedAnimator, nullptr);
    EXPECT_TRUE(loadedAnimator->avatar.IsHuman());
    // Compares addresses within the loaded scene: the bone reference must lead to the new hand,
    // found here by its path, and not to the original's hand or to nothing.
    EXPECT_EQ(loadedAnimator->GetBoneTransform(HumanBodyBones::RightHand),
              &loaded
                   .Find("Mannequin/Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm/"
                         "RightLowerArm/RightHand")
                   ->GetTransform());
    EXPECT_TRUE(loadedAnimator->GetBool("isNearObject"));
    EXPECT_EQ(model->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 30.0f);

    // The rig has not run in the loaded scene until this step. Hand and head then have to lie
    // within 1e-4 of the target positions given to the original.
    loaded.Step(0.02f);
    engine::Transform* hand = loadedAnimator->GetBoneTransform(HumanBodyBones::RightHand);
    engine::Transform* head = loadedAnimator->GetBoneTransform(HumanBodyBones::Head);
    EXPECT_LT(glm::length(hand->Position() - Vector3(0.3f, 1.1f, 0.3f)), 1e-4f);
    EXPECT_LT(glm::length(head->Position() - Vector3(0.0f, 1.5f, 0.1f)), 1e-4f);
}

}  // namespace
}  // namespace animation
