#pragma once
// The animation slot: the character's visible model (its mannequin transform), the animator
// that drives it, and the root-motion movement the animation produced, which drivers blend in by
// the character's root-motion position weight. Each frame pass takes the animator's latest root
// displacement; a character without an animator keeps whatever was set.

#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/characters/Unit.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

class UnitAnimation : public Unit {
public:
    engine::Transform* Mannequin() const { return m_Mannequin.Get(); }
    void SetMannequin(engine::Transform* mannequin) { m_Mannequin.Reset(mannequin); }

    // The model's animator; none when the character has no model.
    animation::Animator* Animator() const { return m_Animator.Get(); }
    void SetAnimator(animation::Animator* animator) { m_Animator.Reset(animator); }

    engine::Vector3 RootMotionDeltaPosition() const { return rootMotionDeltaPosition_; }
    void SetRootMotionDeltaPosition(engine::Vector3 delta) { rootMotionDeltaPosition_ = delta; }
    engine::Quaternion RootMotionDeltaRotation() const { return rootMotionDeltaRotation_; }
    void SetRootMotionDeltaRotation(engine::Quaternion delta) { rootMotionDeltaRotation_ = delta; }

    void OnUpdate() override;
    std::string ToString() const override { return "Animation"; }
    // Derived units call this first from their own DescribeSettings.
    void DescribeSettings(engine::SettingsVisitor& settings) override;

private:
    engine::Ref<engine::Transform> m_Mannequin;
    engine::Ref<animation::Animator> m_Animator;
    engine::Vector3 rootMotionDeltaPosition_{0.0f};
    engine::Quaternion rootMotionDeltaRotation_ = engine::maths::Identity();
};

}  // namespace characters
