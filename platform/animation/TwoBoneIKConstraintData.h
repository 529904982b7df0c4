#pragma once
// The settings of a two-bone IK constraint: the chain (root, mid, tip), the target the tip
// reaches for, the hint the mid joint bends toward, and their weights. New constraints reach
// fully for position and rotation and bend fully toward the hint, without kept offsets.

#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace animation {

class TwoBoneIKConstraintData : public engine::Reflectable {
public:
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("root", root);
        settings("mid", mid);
        settings("tip", tip);
        settings("target", target);
        settings("hint", hint);
        settings("targetPositionWeight", targetPositionWeight);
        settings("targetRotationWeight", targetRotationWeight);
        settings("hintWeight", hintWeight);
        settings("maintainTargetPositionOffset", maintainTargetPositionOffset);
        settings("maintainTargetRotationOffset", maintainTargetRotationOffset);
    }

    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Transform> mid;
    engine::Ref<engine::Transform> tip;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> hint;  // optional
    float targetPositionWeight = 1.0f;
    float targetRotationWeight = 1.0f;
    float hintWeight = 1.0f;
    // Keep the tip's offset from the target as found at build time.
    bool maintainTargetPositionOffset = false;
    bool maintainTargetRotationOffset = false;
};

}  // namespace animation
