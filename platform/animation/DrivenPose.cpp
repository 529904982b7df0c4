/*
 * Begin restores the saved input only if the bone's local position and rotation both still equal
 * what End stored.
 */
#include "platform/animation/DrivenPose.h"

namespace animation {

void DrivenPose::Begin(engine::Transform& bone) {
    if (bone_.Get() != &bone) {
        bone_.Reset(&bone);
        holdsOutput_ = false;
    }
    if (holdsOutput_ && bone.LocalPosition() == outputPosition_ &&
        bone.LocalRotation() == outputRotation_) {
        bone.SetLocalPositionAndRotation(inputPosition_, inputRotation_);
    }
    inputPosition_ = bone.LocalPosition();
    inputRotation_ = bone.LocalRotation();
    holdsOutput_ = false;
}

void DrivenPose::End(engine::Transform& bone) {
    // A bone other than the one Begin last took is ignored, so an output is not paired with
    // another bone's input.
    if (bone_.Get() != &bone) {
        return;
    }
    outputPosition_ = bone.LocalPosition();
    outputRotation_ = bone.LocalRotation();
    holdsOutput_ = true;
}

}  // namespace animation
