/*
 * Builds a humanoid in a fresh engine scene and reads its bones back through the animator's
 * avatar, which maps each human bone to a transform. The Mannequin tests check the naming,
 * nesting, proportions and scaling of what the builder makes. The Avatar test edits a hand-made
 * mapping step by step, and each step relies on the entries the steps before it left. Transforms
 * belong to the scene, so a mapping can outlive the object it points to, and lookups have to cope
 * with that.
 */
#include "tovra/platform/animation/MannequinBuilder.h"

#include <gtest/gtest.h>

namespace animation {
namespace {

using engine::Vector3;

TEST(Mannequin, MapsEveryHumanBoneToAnObjectOfThatName) {
    engine::Scene scene;
    Animator& animator = MannequinBuilder::Build(scene, 1.7f);
    EXPECT_TRUE(animator.avatar.IsHuman());
    for (int i = 0; i < kHumanBoneCount; ++i) {
        auto bone = static_cast<HumanBodyBones>(i);
        engine::Transform* transform = animator.GetBoneTransform(bone);
        // Stops the test here, because the next lines dereference the transform.
        ASSERT_NE(transform, nullptr) << engine::EnumName(bone);
        EXPECT_EQ(transform->GetGameObject().Name(), engine::EnumName(bone));
        EXPECT_TRUE(transform->IsChildOf(animator.GetTransform()));
    }
    // Comparing addresses fixes the whole spine chain: renaming or reparenting an object on this
    // path fails here even if the avatar still finds the head.
    EXPECT_EQ(scene.Find("Mannequin/Hips/Spine/Chest/UpperChest/Neck/Head"),
              &animator.GetBoneTransform(HumanBodyBones::Head)->GetGameObject());
}

// Lookups follow the mapping however it is edited: by SetBone, in place, or by a new list.
TEST(Avatar, BoneLookupFollowsEveryEditOfTheMapping) {
    engine::Scene scene;
    engine::Transform& a = scene.CreateObject("A").GetTransform();
    engine::Transform& b = scene.CreateObject("B").GetTransform();
    Avatar avatar;
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Head), nullptr);
    avatar.SetBone(HumanBodyBones::Head, &a);
    avatar.SetBone(HumanBodyBones::Neck, &b);
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Head), &a);
    // Entry 0 is the Head entry that the first SetBone appended. A lookup that relied on an index
    // refreshed only by SetBone would still answer Head with A here.
    avatar.humanBones[0].bone = HumanBodyBones::Hips;  // in place
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Head), nullptr);
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Hips), &a);
    avatar.humanBones[1].bone = HumanBodyBones::Head;
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Head), &b);
    // Clearing one bone must not disturb the others: Head still leads to B through the entry
    // edited above.
    avatar.SetBone(HumanBodyBones::Hips, nullptr);
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Hips), nullptr);
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Head), &b);
    avatar.humanBones = {HumanBone(HumanBodyBones::Chest, &a),
                         HumanBone(HumanBodyBones::Chest, &b)};
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Chest), &a) << "the first entry of a bone wins";
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Head), nullptr);
    // B is still alive and also listed as Chest, yet the lookup below gives null: the first entry
    // decides even when its object is gone, with no fall back to the second.
    scene.DestroyImmediate(a.GetGameObject());
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::Chest), nullptr) << "a destroyed bone reads absent";
    // LastBone is an end marker, not a bone, so it reads as absent.
    EXPECT_EQ(avatar.GetBone(HumanBodyBones::LastBone), nullptr);
}

TEST(Mannequin, HasHumanProportionsFacingForward) {
    engine::Scene scene;
    const float height = 1.6f;
    Animator& animator = MannequinBuilder::Build(scene, height);
    // Dereferences without a check, so each bone asked for below has to be mapped.
    auto at = [&animator](HumanBodyBones bone) {
        return animator.GetBoneTransform(bone)->Position();
    };
    EXPECT_GT(at(HumanBodyBones::Head).y, 0.85f * height);
    EXPECT_LT(at(HumanBodyBones::Head).y, height);
    // At height 1.6 this accepts a foot between 0.016 and 0.112 above the ground, and the next
    // line hips between 0.768 and 0.928.
    EXPECT_NEAR(at(HumanBodyBones::LeftFoot).y, 0.04f * height, 0.03f * height);
    EXPECT_NEAR(at(HumanBodyBones::Hips).y, 0.53f * height, 0.05f * height);
    EXPECT_LT(at(HumanBodyBones::LeftHand).x, -0.3f * height) << "left is -x";
    EXPECT_GT(at(HumanBodyBones::RightHand).x, 0.3f * height);
    EXPECT_GT(at(HumanBodyBones::LeftToes).z, at(HumanBodyBones::LeftFoot).z) << "faces +z";
    // Arm span about the height.
    float span = at(HumanBodyBones::RightMiddleDistal).x - at(HumanBodyBones::LeftMiddleDistal).x;
    EXPECT_NEAR(span, height, 0.1f * height);
}

TEST(Mannequin, ShoulderScaleCarriesTheArmBelowIt) {
    engine::Scene scene;
    Animator& animator = MannequinBuilder::Build(scene);
    engine::Transform& shoulder = *animator.GetBoneTransform(HumanBodyBones::LeftShoulder);
    engine::Transform& hand = *animator.GetBoneTransform(HumanBodyBones::LeftHand);
    // Taken by value before the scale changes. Scaling the shoulder equally on all axes stretches
    // this offset by the same factor, whatever way the arm is turned.
    Vector3 before = hand.Position() - shoulder.Position();
    shoulder.SetLocalScale(Vector3(1.2f));
    Vector3 after = hand.Position() - shoulder.Position();
    EXPECT_NEAR(glm::length(after), 1.2f * glm::length(before), 1e-5f);
    // The arm grows by inheriting the shoulder's scale; the children's own local scales must stay
    // at one.
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::LeftUpperArm)->LocalScale(), Vector3(1.0f));
}

TEST(Mannequin, AvatarLookupOfAnAbsentBoneIsNone) {
    engine::Scene scene;
    Animator& animator = MannequinBuilder::Build(scene);
    engine::Transform* toes = animator.GetBoneTransform(HumanBodyBones::LeftToes);
    // The mapping still holds an entry for the toes after this; the lookup has to notice that its
    // object is gone. The Head case below clears the mapping instead and leaves the object alive.
    scene.DestroyImmediate(toes->GetGameObject());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::LeftToes), nullptr);
    animator.avatar.SetBone(HumanBodyBones::Head, nullptr);
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Head), nullptr);
    EXPECT_FALSE(animator.avatar.IsHuman());
}

}  // namespace
}  // namespace animation
