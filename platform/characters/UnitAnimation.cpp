/*
 * Takes over the animator's root displacement on each update, replacing any value given to
 * SetRootMotionDeltaPosition while an animator is set.
 */
#include "tovra/platform/characters/UnitAnimation.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void UnitAnimation::OnUpdate() {
    if (animation::Animator* animator = m_Animator.Get()) {
        rootMotionDeltaPosition_ = animator->DeltaPosition();
    }
}

void UnitAnimation::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Mannequin", m_Mannequin, "The object that carries the model and follows the body.");
    settings("m_Animator", m_Animator, "The model's animator.");
}

}  // namespace characters
