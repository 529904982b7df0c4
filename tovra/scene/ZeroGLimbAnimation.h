#pragma once
// Sways both arms and both legs slowly about a fixed spread pose, as of a body floating in zero
// gravity. The engine calls Update; the pose depends only on the scaled game time, so equal
// settings move in phase.

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

class ZeroGLimbAnimation : public engine::Component {
public:
    float animationSpeed = 1.0f;  // radians per second of game time
    float animationScale = 0.2f;

    engine::Ref<engine::Transform> leftUpperArm;
    engine::Ref<engine::Transform> rightUpperArm;
    engine::Ref<engine::Transform> leftLowerArm;   // optional
    engine::Ref<engine::Transform> rightLowerArm;  // optional
    engine::Ref<engine::Transform> leftUpperLeg;
    engine::Ref<engine::Transform> rightUpperLeg;
    engine::Ref<engine::Transform> leftLowerLeg;   // optional
    engine::Ref<engine::Transform> rightLowerLeg;  // optional

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void Update() override;

    // sway and twist are used as degrees.
    void AnimateArms(float sway);
    void AnimateLegs(float sway, float twist);

private:
    void WarnAboutMissingBonesOnce();

    bool warnedMissingBones_ = false;
};

}  // namespace tovra
