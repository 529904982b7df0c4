#pragma once
// Puts the animator's right-hand IK goal onto a target object while the model is near it. The
// engine calls Start and Update; the animator on the same object calls OnAnimatorIK in its IK
// pass. The animator's bool parameter "isNearObject" carries the decision from one to the other.

#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

class HandOnObject : public engine::Component {
public:
    static constexpr const char* kNearParameter = "isNearObject";

    engine::Ref<engine::Transform> targetObject;
    float distanceThreshold = 1.0f;
    // Found on this object before the first frame, replacing what the scene put here.
    engine::Ref<animation::Animator> animator;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layerIndex) override;

private:
    void WarnOnce(bool& warned, const char* problem);

    bool warnedNoAnimator_ = false;
    bool warnedNoTarget_ = false;
};

}  // namespace tovra
