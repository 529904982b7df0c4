/*
 * Keeps the player's model hanging below the tracked head at the calibrated size, and creates or
 * removes the constraint rig that pulls its limbs and head toward their targets. Start finds the
 * animator and schedules SetHeightScale, which sets the model's scale, the arm size and
 * bodyOffset; Update then adds bodyOffset to the head's height to place the model. Initialize
 * supplies the control rig and character those methods read. SetupIKRig and ClearIKRig are a
 * separate path that makes and destroys the rig, and SetHeightScale builds that rig when there is
 * one.
 */
#include "tovra/embodiment/TovraIK.h"

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/animation/MultiParentConstraint.h"
#include "tovra/platform/animation/Rig.h"
#include "tovra/platform/animation/RigBuilder.h"
#include "tovra/platform/animation/TwoBoneIKConstraint.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/xr/XROrigin.h"

namespace tovra {

using animation::HumanBodyBones;

struct TovraIK::Limb {
    const char* name;
    const char* bendGoalName;
    engine::Vector3 bendGoalPosition;
    // Legs place their bend goal along the new object's forward instead.
    bool bendAlongForward;
    engine::Transform* target;
    HumanBodyBones root;
    HumanBodyBones mid;
    HumanBodyBones tip;
    const char* missingMessage;
};

// Update and SetHeightScale share reported_, so the first line is logged and later ones, even
// different ones, are held back. Without the flag Update would warn every frame.
void TovraIK::ReportOnce(const char* line) {
    if (!reported_) {
        engine::Log::Warning(line);
        reported_ = true;
    }
}

// Null when there is no character, no animation unit, or an animator that is not an
// animation::Animator. dynamic_cast passes a null through, so callers need only one check.
animation::Animator* TovraIK::FindAnimator() const {
    if (!character || character->Animation() == nullptr) {
        return nullptr;
    }
    return dynamic_cast<animation::Animator*>(character->Animation()->Animator());
}

void TovraIK::Start() {
    animation::Animator* animator = FindAnimator();
    if (animator == nullptr) {
        hasModel = false;
        return;
    }
    myAnim.Reset(animator);
    // Taken before the delayed calibration, so that SetHeightScale multiplies the unscaled size
    // each time: at a height of 1.7, two calibrations give 1.7 times the default, not 2.89.
    defaultModelScale = animator->GetTransform().LocalScale();
    // Until this delayed call runs, Update places the model with the bodyOffset held in the
    // settings.
    Invoke([this] { SetHeightScale(); }, kCalibrationDelaySeconds);
}

void TovraIK::Update() {
    if (!hasModel || !myAnim) {
        return;
    }
    if (!control || !control->head) {
        ReportOnce("TovraIK needs a control rig with a head");
        return;
    }
    // The head's height in the rig: its tracked height, plus how far the driver lifts tracking
    // space to keep the head where the player holds it while the body's height changes.
    float headHeight = control->head->LocalPosition().y;
    if (const xr::XROrigin* origin = control->myXRRig.Get()) {
        headHeight += origin->CameraOffsetLift();
    }
    // Only the height follows the head; x and z stay at zero under the parent. With the head at
    // 1.6, no lift and a bodyOffset of -0.85, the model sits at 0.75.
    myAnim->GetTransform().SetLocalPosition({0.0f, headHeight + bodyOffset, 0.0f});
}

void TovraIK::SetHeightScale() {
    if (!myAnim) {
        // Outside play (the editor's "Set Height") Start has not run: find the model now.
        myAnim.Reset(FindAnimator());
    }
    if (!myAnim || !control || !character || character->Motion() == nullptr) {
        ReportOnce("TovraIK needs a control rig and a character with a motion unit and a model");
        return;
    }
    float height = character->Motion()->Height();
    myAnim->GetTransform().SetLocalScale(defaultModelScale * height);
    // With a characterHeight of 1.7 and a measured height of 1.7 this gives 0.85 - 1.7 = -0.85. It
    // is usually negative, as it is added to the head's height to bring the model down.
    bodyOffset = control->characterHeight * 0.5f - character->Motion()->Height();
    float arm = control->armLength;
    // Scaling the shoulder carries the whole arm below it. The scale is uniform, so an armLength
    // of 1.1 makes the arm a tenth longer and also thicker than 1.0 does. A shoulder the model
    // lacks is skipped.
    for (HumanBodyBones shoulder : {HumanBodyBones::LeftShoulder, HumanBodyBones::RightShoulder}) {
        if (engine::Transform* bone = myAnim->GetBoneTransform(shoulder)) {
            bone->SetLocalScale({arm, arm, arm});
        }
    }
    // Built last, so that the new scales are in place when the rig is made; without a generated
    // rig there is nothing to build.
    if (builder) {
        builder->Build();
    }
}

void TovraIK::Initialize(TovraCharacter* newControl, characters::Character* newChara) {
    control.Reset(newControl);
    character.Reset(newChara);
}

// Works from the top down: the builder on the model's object, the rig object under it, then a
// child for each limb and one for the head. generatedRig must be set before AddLimb and AddHead,
// which parent their objects to it. Build is not called here but in SetHeightScale.
void TovraIK::SetupIKRig() {
    animation::Animator* animator = FindAnimator();
    // Reset ahead of the check, so a failed search clears myAnim instead of leaving an earlier
    // animator in it.
    myAnim.Reset(animator);
    if (animator == nullptr) {
        engine::Log::Error("Generate Rig needs a character whose animation unit has an animator");
        return;
    }
    engine::GameObject& modelObject = animator->GetGameObject();
    animation::RigBuilder& rigBuilder = modelObject.AddComponent<animation::RigBuilder>();
    builder.Reset(&rigBuilder);

    engine::GameObject& rigObject =
        GetScene().CreateObject("VR IK Rig", &rigBuilder.GetTransform());
    generatedRig.Reset(&rigObject);
    animation::Rig& rig = rigObject.AddComponent<animation::Rig>();
    rigBuilder.layers.push_back(animation::RigLayer(&rig, true));

    const Limb limbs[] = {
        {"Left Arm IK",
         "Left Arm IK Bend Goal",
         {-3, 0, 1},
         false,
         leftHandIKTarget.Get(),
         HumanBodyBones::LeftUpperArm,
         HumanBodyBones::LeftLowerArm,
         HumanBodyBones::LeftHand,
         "Left Arm missing IK target, skipping"},
        {"Right Arm IK",
         "Right Arm IK Bend Goal",
         {3, 0, 1},
         false,
         rightHandIKTarget.Get(),
         HumanBodyBones::RightUpperArm,
         HumanBodyBones::RightLowerArm,
         HumanBodyBones::RightHand,
         "Right Arm missing IK target, skipping"},
        {"Left Leg IK",
         "Left Leg IK Bend Goal",
         {0, 0, 0},
         true,
         leftLegIKTarget.Get(),
         HumanBodyBones::LeftUpperLeg,
         HumanBodyBones::LeftLowerLeg,
         HumanBodyBones::LeftFoot,
         "Left Leg missing IK target, skipping"},
        {"Right Leg IK",
         "Right Leg IK Bend Goal",
         {0, 0, 0},
         true,
         rightLegIKTarget.Get(),
         HumanBodyBones::RightUpperLeg,
         HumanBodyBones::RightLowerLeg,
         HumanBodyBones::RightFoot,
         "Right Leg missing IK target, skipping"},
    };
    for (const Limb& limb : limbs) {
        AddLimb(limb, *animator);
    }
    AddHead(*animator);
}

void TovraIK::AddLimb(const Limb& limb, animation::Animator& animator) {
    // Checked before anything is created, so a skipped limb leaves no empty object in the rig.
    if (limb.target == nullptr) {
        engine::Log::Warning(limb.missingMessage);
        return;
    }
    engine::Scene& scene = GetScene();
    engine::GameObject& limbObject = scene.CreateObject(limb.name, &generatedRig->GetTransform());
    auto& constraint = limbObject.AddComponent<animation::TwoBoneIKConstraint>();
    engine::GameObject& bendGoal =
        scene.CreateObject(limb.bendGoalName, &limbObject.GetTransform());
    engine::Transform& goal = bendGoal.GetTransform();
    // An arm's goal takes the fixed offset from the table. A leg's goal moves 5 units along its
    // own forward, and the zero offset in its row is not read.
    if (limb.bendAlongForward) {
        goal.SetLocalPosition(goal.LocalPosition() + 5.0f * goal.Forward());
    } else {
        goal.SetLocalPosition(limb.bendGoalPosition);
    }
    auto& data = constraint.data;
    data.root.Reset(animator.GetBoneTransform(limb.root));
    data.mid.Reset(animator.GetBoneTransform(limb.mid));
    data.tip.Reset(animator.GetBoneTransform(limb.tip));
    data.target.Reset(limb.target);
    data.hint.Reset(&goal);
    data.targetPositionWeight = 1.0f;
    data.targetRotationWeight = 1.0f;
    data.hintWeight = 1.0f;
}

void TovraIK::AddHead(animation::Animator& animator) {
    if (!headIKTarget) {
        engine::Log::Warning("Head missing IK target, skipping");
        return;
    }
    engine::GameObject& headObject =
        GetScene().CreateObject("Head IK", &generatedRig->GetTransform());
    auto& constraint = headObject.AddComponent<animation::MultiParentConstraint>();
    constraint.weight = 1.0f;
    constraint.data.constrainedObject.Reset(animator.GetBoneTransform(HumanBodyBones::Head));
    constraint.data.sourceObjects.clear();
    constraint.data.sourceObjects.push_back(animation::WeightedTransform(headIKTarget.Get(), 1.0f));
}

// The builder is a component on the model's object, so it is removed alone and the model stays.
// The generated object, which holds the limb and head constraints, has to be destroyed separately.
// Either may be absent.
void TovraIK::ClearIKRig() {
    if (builder) {
        GetScene().DestroyImmediate(*builder);
    }
    if (generatedRig) {
        GetScene().DestroyImmediate(*generatedRig);
    }
}

void TovraIK::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("control", control, "The player rig.");
    settings("character", character, "The character whose animation unit holds the model.");
    settings("builder", builder, "The rig builder on the model (made by Generate Rig).");
    settings("generatedRig", generatedRig, "The generated rig object.");
    settings("leftHandIKTarget", leftHandIKTarget, "Where the left hand goes.");
    settings("rightHandIKTarget", rightHandIKTarget, "Where the right hand goes.");
    settings("headIKTarget", headIKTarget, "Where the head goes.");
    settings("leftLegIKTarget", leftLegIKTarget, "Where the left foot goes.");
    settings("rightLegIKTarget", rightLegIKTarget, "Where the right foot goes.");
    // SetHeightScale overwrites this value, so an edited number lasts only until the next
    // calibration.
    settings(
        "bodyOffset", bodyOffset,
        {"m",
         "The model's height below the head: half the character height less the measured height."});
}

void TovraIK::DescribeState(engine::SettingsVisitor& state) {
    state.Report("hasModel", hasModel, "Whether it found the model to place.");
    state.Report("model", myAnim, "The model's animator.");
    state.Report("modelScale", myAnim ? myAnim->GetTransform().LocalScale() : engine::Vector3(0.0f),
                 "The model's scale after calibration (the measured height x the default).");
}

}  // namespace tovra
