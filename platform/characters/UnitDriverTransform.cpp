/*
 * Moves a character by writing its root position directly, one step per physics pass. The motion
 * unit's move direction is flattened unless flying, passed through the optional axonometry rule
 * and kept as the velocity that WorldMoveDirection reports. The integrated position goes through
 * the same rule once more before it reaches the transform.
 */
#include "tovra/platform/characters/UnitDriverTransform.h"

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

UnitDriverTransform::UnitDriverTransform()
    : m_Axonometry(std::make_unique<characters::Axonometry>()) {}

UnitDriverTransform::~UnitDriverTransform() = default;

void UnitDriverTransform::SetAxonometry(std::unique_ptr<characters::Axonometry> rule) {
    m_Axonometry = std::move(rule);
}

void UnitDriverTransform::OnFixedUpdate() {
    characters::Character* character = Character();
    // A dead character, or one without a motion unit, stays put and reports zero instead of its
    // last velocity.
    if (character == nullptr || character->IsDead() || character->Motion() == nullptr) {
        velocity_ = engine::Vector3(0.0f);
        return;
    }
    UnitMotion& motion = *character->Motion();
    engine::Vector3 velocity(0.0f);
    if (motion.GetMovementType() != UnitMotion::MovementType::None) {
        velocity = motion.MoveDirection();
    }
    if (!flying) {
        velocity.y = 0.0f;
    }
    if (m_Axonometry) {
        velocity = m_Axonometry->ProcessTranslation(*this, velocity);
    }
    velocity_ = velocity;
    engine::Transform& root = character->GetTransform();
    // With a velocity of 4 m/s and a delta of 0.02 s the root moves 0.08 m.
    engine::Vector3 position = root.Position() + velocity * character->Time().DeltaTime();
    if (m_Axonometry) {
        position = m_Axonometry->ProcessPosition(*this, position);
    }
    root.SetPosition(position);
}

void UnitDriverTransform::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Axonometry", m_Axonometry,
             "How movement is projected (the default projects nothing).");
    settings("flying", flying, "Whether gravity is left out and vertical movement is allowed.");
}

}  // namespace characters
