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
        settings("root", root, "First bone of the chain (an upper arm or leg).");
        settings("mid", mid, "Middle bone (the elbow or knee).");
        settings("tip", tip, "Last bone (the hand or foot), brought to the target.");
        settings("target", target, "Where the tip goes.");
        settings("hint", hint, "Which way the middle bone bends.");
        settings("targetPositionWeight", targetPositionWeight,
                 {"0..1", "How far the tip goes to the target."});
        settings("targetRotationWeight", targetRotationWeight,
                 {"0..1", "How far the tip takes the target's rotation."});
        settings("hintWeight", hintWeight, {"0..1", "How much the hint bends the chain."});
        settings("maintainTargetPositionOffset", maintainTargetPositionOffset,
                 "Keep the offset between tip and target found when the rig is built.");
        settings("maintainTargetRotationOffset", maintainTargetRotationOffset,
                 "Keep the rotation offset between tip and target found when the rig is built.");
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
