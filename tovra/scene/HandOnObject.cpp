/*
 * Update measures the distance to the target and stores the verdict in the animator; OnAnimatorIK
 * reads it back and sets the right hand's IK weights and goal. Both depend on Start having found
 * an animator, and do nothing without one.
 */
#include "tovra/scene/HandOnObject.h"

#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

void HandOnObject::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("targetObject", targetObject);
    settings("distanceThreshold", distanceThreshold);
    settings("animator", animator, "The model's animator; the one on this object, found at start.");
}

void HandOnObject::Start() {
    animator = GetGameObject().GetComponent<animation::Animator>();
    if (!animator) {
        WarnOnce(warnedNoAnimator_, "there is no Animator on its object; the hand is not moved");
    }
}

void HandOnObject::Update() {
    animation::Animator* target = animator.Get();
    if (target == nullptr) {
        return;
    }
    // Without a target there is nothing to be near.
    bool near = false;
    if (engine::Transform* object = targetObject.Get()) {
        // Strictly less: with a threshold of 1, a distance of 0.99 is near and exactly 1 is not.
        near = glm::distance(GetTransform().Position(), object->Position()) < distanceThreshold;
    } else {
        WarnOnce(warnedNoTarget_, "targetObject is not set; the hand is not moved");
    }
    // Written on each update, also without a target, so that removing the target turns an earlier
    // true back to false.
    target->SetBool(kNearParameter, near);
}

void HandOnObject::OnAnimatorIK(int layerIndex) {
    (void)layerIndex;
    animation::Animator* target = animator.Get();
    if (target == nullptr) {
        return;
    }
    // Read back from the animator: the parameter is the one state shared with Update. The
    // target may have gone since Update set it.
    engine::Transform* object = targetObject.Get();
    if (target->GetBool(kNearParameter) && object != nullptr) {
        // The weights switch between 0 and 1 with no blend, so the IK goal takes full effect as
        // soon as the model is near.
        target->SetIKPositionWeight(animation::AvatarIKGoal::RightHand, 1.0f);
        target->SetIKRotationWeight(animation::AvatarIKGoal::RightHand, 1.0f);
        target->SetIKPosition(animation::AvatarIKGoal::RightHand, object->Position());
        target->SetIKRotation(animation::AvatarIKGoal::RightHand, object->Rotation());
    } else {
        // Both weights are set back to 0, otherwise a goal from an earlier pass could go on
        // holding the hand.
        target->SetIKPositionWeight(animation::AvatarIKGoal::RightHand, 0.0f);
        target->SetIKRotationWeight(animation::AvatarIKGoal::RightHand, 0.0f);
    }
}

// The caller passes in the flag, so the missing animator and the missing target are each reported
// once, independently.
void HandOnObject::WarnOnce(bool& warned, const char* problem) {
    if (warned) {
        return;
    }
    warned = true;
    engine::Log::Warning(
        fmt::format("HandOnObject on '{0}': {1}", GetScene().PathOf(GetGameObject()), problem));
}

}  // namespace tovra
