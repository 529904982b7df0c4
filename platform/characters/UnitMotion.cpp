/*
 * Settles competing movement requests by priority and keeps the winner as one world-space
 * velocity. Each move or stop request passes Accept first, and a refused one changes nothing. A
 * position request is aimed when it is made and again in every OnUpdate until the feet arrive.
 * EndFramePass has to run between frames, or a strong request from an earlier frame would go on
 * blocking weaker ones.
 */
#include "tovra/platform/characters/UnitMotion.h"

#include <algorithm>

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/InteractionModeDistance.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

// The unnamed argument only selects the overload. The table is built on the first call and lives
// on, so the returned reference stays valid; its numbers must match the enum's.
const engine::EnumDescription& DescribeEnum(Space) {
    static const engine::EnumDescription description("Space", {{"World", 0}, {"Self", 1}});
    return description;
}

const engine::EnumDescription& DescribeEnum(UnitMotion::MovementType) {
    static const engine::EnumDescription description(
        "MovementType", {{"None", 0}, {"MoveToDirection", 1}, {"MoveToPosition", 2}});
    return description;
}

UnitMotion::UnitMotion() : m_InteractionMode(std::make_unique<InteractionModeDistance>()) {}

UnitMotion::~UnitMotion() = default;

bool UnitMotion::Accept(int priority) {
    // Equal priority passes, so the later of two equals wins: with 5 held, 4 is refused while 5
    // and 6 replace it.
    if (hasHeldRequest_ && heldPriority_ > priority) {
        return false;
    }
    heldPriority_ = priority;
    hasHeldRequest_ = true;
    return true;
}

void UnitMotion::ApplyVelocity(engine::Vector3 velocity) {
    if (!UseAcceleration()) {
        moveDirection_ = velocity;
        return;
    }
    float deltaTime = Character() != nullptr ? Character()->Time().DeltaTime() : 0.0f;
    bool longer = glm::length(velocity) > glm::length(moveDirection_);
    float rate = longer ? Acceleration() : Deceleration();
    // At a rate of 10 and a delta of 0.02 s the fraction is 0.2, so a request for 4 m/s from rest
    // gives 0.8, then 1.44. The clamp prevents overshoot when rate times delta exceeds 1. Without
    // a character the delta is 0 and the move direction stays as it was.
    float fraction = std::clamp(rate * deltaTime, 0.0f, 1.0f);
    moveDirection_ += (velocity - moveDirection_) * fraction;
}

bool UnitMotion::MoveToDirection(engine::Vector3 velocity, Space space, int priority) {
    if (!Accept(priority)) {
        return false;
    }
    if (space == Space::Self && Character() != nullptr) {
        velocity = Character()->GetTransform().Rotation() * velocity;
    }
    movementType_ = MovementType::MoveToDirection;
    ApplyVelocity(velocity);
    return true;
}

bool UnitMotion::MoveToPosition(engine::Vector3 position, float stopDistance, int priority) {
    if (!Accept(priority)) {
        return false;
    }
    movementType_ = MovementType::MoveToPosition;
    movePosition_ = position;
    stopDistance_ = std::max(stopDistance, 0.0f);
    AimAtPosition();
    return true;
}

bool UnitMotion::StopMoving(int priority) {
    if (!Accept(priority)) {
        return false;
    }
    // A stop takes effect at once, whatever Deceleration says, and holds its priority like a move,
    // so weaker requests are refused for the rest of the frame.
    movementType_ = MovementType::None;
    moveDirection_ = engine::Vector3(0.0f);
    return true;
}

void UnitMotion::AimAtPosition() {
    if (Character() == nullptr) {
        moveDirection_ = engine::Vector3(0.0f);
        return;
    }
    engine::Vector3 toTarget = movePosition_ - Character()->Feet();
    float distance = glm::length(toTarget);
    // Arrived: stop here rather than orbit the point at walking speed.
    if (distance <= stopDistance_ || distance <= 1e-5f) {
        movementType_ = MovementType::None;
        moveDirection_ = engine::Vector3(0.0f);
        return;
    }
    // The distance is above 1e-5 here, so the division is well defined. An offset of (3, 0, 4) is
    // 5 m long and at speed 4 gives (2.4, 0, 3.2). This bypasses ApplyVelocity, so acceleration
    // does not smooth it.
    moveDirection_ = toTarget / distance * LinearSpeed();
}

void UnitMotion::Jump() {
    Jump(JumpForce());
}

void UnitMotion::Jump(float force) {
    if (Character() != nullptr && Character()->IsDead()) {
        return;
    }
    if (!CanJump()) {
        return;
    }
    // Jumps carry no priority: a later request in the same frame simply overwrites the force.
    jumpRequested_ = true;
    jumpForce_ = force;
}

void UnitMotion::EndFramePass() {
    jumpRequested_ = false;
    hasHeldRequest_ = false;
}

void UnitMotion::SetInteractionMode(std::unique_ptr<characters::InteractionMode> mode) {
    m_InteractionMode = std::move(mode);
}

void UnitMotion::OnUpdate() {
    if (movementType_ == MovementType::MoveToPosition) {
        AimAtPosition();
    }
}

void UnitMotion::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_InteractionRadius", m_InteractionRadius,
             {"m", "How far from the root interactives are considered."});
    settings("m_InteractionMode", m_InteractionMode,
             "How the interactives within reach are ranked; by distance when null.");
}

void UnitMotion::DescribeState(engine::SettingsVisitor& state) {
    Unit::DescribeState(state);
    state.Report("moveDirection", moveDirection_, {"m/s", "The movement of this frame."});
}

}  // namespace characters
