/*
 * Turns fixed tables of joint offsets into a hierarchy of scene objects, one for each humanoid
 * bone it places, and registers each in the animator's avatar as it goes. The avatar doubles as
 * the lookup for parents, so a bone has to be added before anything that hangs from it. Build
 * makes the root and its Animator, walks the trunk table from the hips up, then runs the same limb
 * code twice, with x mirrored for the right side.
 */
#include "tovra/platform/animation/MannequinBuilder.h"

#include "tovra/platform/engine/GameObject.h"

namespace animation {

namespace {

using B = HumanBodyBones;

// Rows are read in order and each parent is looked up in the avatar, so a parent's row must come
// before its children's.
struct BoneLayout {
    B bone;
    B parent;  // LastBone: the model root
    // Offset from the parent joint, as a fraction of the height, for the left side or the
    // middle; the right side mirrors x.
    float x, y, z;
};

// Joint heights come out as: hips 0.53, chest 0.66, neck 0.84, head 0.89, shoulders 0.81,
// knees 0.275, ankles 0.04 of the height; the arm span is about the height.
constexpr BoneLayout kTrunk[] = {
    {B::Hips, B::LastBone, 0.0f, 0.53f, 0.0f},   {B::Spine, B::Hips, 0.0f, 0.05f, 0.0f},
    {B::Chest, B::Spine, 0.0f, 0.08f, 0.0f},     {B::UpperChest, B::Chest, 0.0f, 0.08f, 0.0f},
    {B::Neck, B::UpperChest, 0.0f, 0.10f, 0.0f}, {B::Head, B::Neck, 0.0f, 0.05f, 0.0f},
};

// The bones of one side, so that AddSide can build either side from the same offsets.
struct SideBones {
    B shoulder, upperArm, lowerArm, hand, upperLeg, lowerLeg, foot, toes;
    B fingers[5][3];  // thumb, index, middle, ring, little; proximal to distal
};

constexpr SideBones kLeft = {
    B::LeftShoulder,
    B::LeftUpperArm,
    B::LeftLowerArm,
    B::LeftHand,
    B::LeftUpperLeg,
    B::LeftLowerLeg,
    B::LeftFoot,
    B::LeftToes,
    {{B::LeftThumbProximal, B::LeftThumbIntermediate, B::LeftThumbDistal},
     {B::LeftIndexProximal, B::LeftIndexIntermediate, B::LeftIndexDistal},
     {B::LeftMiddleProximal, B::LeftMiddleIntermediate, B::LeftMiddleDistal},
     {B::LeftRingProximal, B::LeftRingIntermediate, B::LeftRingDistal},
     {B::LeftLittleProximal, B::LeftLittleIntermediate, B::LeftLittleDistal}}};

constexpr SideBones kRight = {
    B::RightShoulder,
    B::RightUpperArm,
    B::RightLowerArm,
    B::RightHand,
    B::RightUpperLeg,
    B::RightLowerLeg,
    B::RightFoot,
    B::RightToes,
    {{B::RightThumbProximal, B::RightThumbIntermediate, B::RightThumbDistal},
     {B::RightIndexProximal, B::RightIndexIntermediate, B::RightIndexDistal},
     {B::RightMiddleProximal, B::RightMiddleIntermediate, B::RightMiddleDistal},
     {B::RightRingProximal, B::RightRingIntermediate, B::RightRingDistal},
     {B::RightLittleProximal, B::RightLittleIntermediate, B::RightLittleDistal}}};

// Where each finger leaves the hand (left side), then the length of each of its segments.
constexpr float kFingerBase[5][3] = {{-0.012f, -0.006f, 0.022f},
                                     {-0.045f, 0.0f, 0.015f},
                                     {-0.046f, 0.0f, 0.005f},
                                     {-0.044f, 0.0f, -0.005f},
                                     {-0.040f, 0.0f, -0.014f}};
// Each length is used twice, from proximal to intermediate and from there to distal; nothing is
// placed at the fingertip.
constexpr float kFingerSegment[5] = {0.014f, 0.016f, 0.018f, 0.016f, 0.012f};

class Builder {
public:
    Builder(engine::Scene& scene, float height, Animator& animator, engine::Transform& root)
        : scene_(scene), height_(height), animator_(animator), root_(root) {}

    // The returned transform serves as the parent of the next bone in a chain.
    engine::Transform& Add(B bone, engine::Transform& parent, float x, float y, float z) {
        engine::GameObject& object =
            scene_.CreateObject(std::string(engine::EnumName(bone)), &parent);
        // Offsets are fractions, so the height scales them all: at 1.7 the hips' 0.53 becomes
        // 0.901.
        object.GetTransform().SetLocalPosition(engine::Vector3(x, y, z) * height_);
        // Registering at once is what lets Bone find this joint as a parent later.
        animator_.avatar.SetBone(bone, &object.GetTransform());
        return object.GetTransform();
    }

    // Dereferences the avatar's entry unchecked, so the bone must already have been added;
    // LastBone stands for the root, which has no entry of its own.
    engine::Transform& Bone(B bone) {
        return bone == B::LastBone ? root_ : *animator_.avatar.GetBone(bone);
    }

    // The offsets are written for the left side, at negative x; a mirror of 1 keeps them and -1
    // flips them. Needs UpperChest and Hips in place.
    void AddSide(const SideBones& side, float mirror) {
        engine::Transform& upperChest = Bone(B::UpperChest);
        engine::Transform& hips = Bone(B::Hips);
        engine::Transform& shoulder = Add(side.shoulder, upperChest, -0.02f * mirror, 0.07f, 0.0f);
        engine::Transform& upperArm = Add(side.upperArm, shoulder, -0.10f * mirror, 0.0f, 0.0f);
        engine::Transform& lowerArm = Add(side.lowerArm, upperArm, -0.17f * mirror, 0.0f, 0.0f);
        engine::Transform& hand = Add(side.hand, lowerArm, -0.15f * mirror, 0.0f, 0.0f);
        for (int finger = 0; finger < 5; ++finger) {
            const float* base = kFingerBase[finger];
            engine::Transform* segment =
                &Add(side.fingers[finger][0], hand, base[0] * mirror, base[1], base[2]);
            // Each joint hangs from the one before, so the offsets add up: the left index runs
            // from x -0.045 to -0.061 to -0.077 from the hand.
            for (int joint = 1; joint < 3; ++joint) {
                segment = &Add(side.fingers[finger][joint], *segment,
                               -kFingerSegment[finger] * mirror, 0.0f, 0.0f);
            }
        }
        // From hips at 0.53 this gives 0.51, then the knee at 0.275 and the ankle at 0.04.
        engine::Transform& upperLeg = Add(side.upperLeg, hips, -0.05f * mirror, -0.02f, 0.0f);
        engine::Transform& lowerLeg = Add(side.lowerLeg, upperLeg, 0.0f, -0.235f, 0.0f);
        engine::Transform& foot = Add(side.foot, lowerLeg, 0.0f, -0.235f, 0.0f);
        Add(side.toes, foot, 0.0f, -0.03f, 0.09f);
    }

private:
    engine::Scene& scene_;
    float height_;
    Animator& animator_;
    engine::Transform& root_;
};

}  // namespace

Animator& MannequinBuilder::Build(engine::Scene& scene, float height, std::string name,
                                  engine::Transform* parent) {
    engine::GameObject& root = scene.CreateObject(std::move(name), parent);
    Animator& animator = root.AddComponent<Animator>();
    Builder builder(scene, height, animator, root.GetTransform());
    for (const BoneLayout& layout : kTrunk) {
        builder.Add(layout.bone, builder.Bone(layout.parent), layout.x, layout.y, layout.z);
    }
    // The sides come after the trunk because they attach to its upper chest and hips.
    builder.AddSide(kLeft, 1.0f);
    builder.AddSide(kRight, -1.0f);
    return animator;
}

}  // namespace animation
