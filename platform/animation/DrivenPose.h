#pragma once
// Remembers the local pose a writer (an animator IK goal, a rig constraint) found on a bone and
// the pose it left there. Nothing resets bones between frames here, so without this a blend
// weight below 1 would creep toward the goal frame after frame; with it, each frame starts
// again from the input pose unless something else moved the bone since.

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace animation {

class DrivenPose {
public:
    // Puts the remembered input back when the bone still holds this writer's output, then takes
    // the bone's local pose as this frame's input.
    void Begin(engine::Transform& bone);
    // Remembers what the writer left on the bone.
    void End(engine::Transform& bone);
    // Forgets both poses; the next Begin takes the bone as it is.
    void Reset() { holdsOutput_ = false; }

private:
    engine::Ref<engine::Transform> bone_;
    engine::Vector3 inputPosition_{0.0f};
    engine::Quaternion inputRotation_{1, 0, 0, 0};
    engine::Vector3 outputPosition_{0.0f};
    engine::Quaternion outputRotation_{1, 0, 0, 0};
    bool holdsOutput_ = false;
};

}  // namespace animation
