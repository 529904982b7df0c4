#include "tovra/platform/characters/UnitFacing.h"

#include <algorithm>
#include <cmath>

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

namespace {

// Headings closer than this are the same: the character already faces that way.
constexpr float kSameHeadingDegrees = 1e-3f;

// Degrees from world forward, positive to the right; the direction need not be flat.
float HeadingOf(engine::Vector3 direction) {
    return std::atan2(direction.x, direction.z) * engine::maths::kRadiansToDegrees;
}

}  // namespace

engine::Vector3 UnitFacing::DecideDirection(engine::Vector3 proposal) const {
    if (glm::length(proposal) > 0.1f) {
        return proposal;
    }
    return Character() != nullptr ? Character()->GetTransform().Forward() : engine::maths::kForward;
}

void UnitFacing::OnUpdate() {
    characters::Character* character = Character();
    if (character == nullptr || character->IsDead()) {
        return;
    }
    engine::Vector3 proposal = layers_.HasLayers() ? layers_.Direction() : GetDefaultDirection();
    TurnToward(DecideDirection(proposal));
}

void UnitFacing::TurnToward(engine::Vector3 direction) {
    characters::Character* character = Character();
    if (character == nullptr || character->Motion() == nullptr) {
        return;
    }
    float angularSpeed = character->Motion()->AngularSpeed();
    if (!(angularSpeed > 0.0f)) {
        return;  // a unit that may not turn keeps its facing
    }
    engine::Vector3 flat = engine::maths::Flatten(direction);
    if (glm::length(flat) <= 1e-5f) {
        return;  // straight up or down has no heading to turn to
    }
    engine::Transform& transform = character->GetTransform();
    float yaw = HeadingOf(flat);
    float turn = engine::maths::Repeat(yaw - HeadingOf(transform.Forward()) + 180.0f, 360.0f);
    if (std::abs(turn - 180.0f) <= kSameHeadingDegrees) {
        // Facing the way it already faces (the decision for a short proposal) ends the turn:
        // the facing stays as it is, and a turn that was still under way does not run on.
        angularVelocity_ = engine::Vector4(0.0f);
        return;
    }
    engine::Quaternion target = engine::maths::AngleAxis(yaw, engine::maths::kUp);
    engine::Quaternion turned = SmoothDamp(transform.Rotation(), target, angularVelocity_,
                                           360.0f / angularSpeed, character->Time().DeltaTime());
    transform.SetRotation(turned);
}

engine::Quaternion UnitFacing::SmoothDamp(engine::Quaternion current, engine::Quaternion target,
                                          engine::Vector4& velocity, float smoothTime,
                                          float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // q and -q are the same rotation: follow the shorter way round.
    if (glm::dot(current, target) < 0.0f) {
        target = -target;
    }
    smoothTime = std::max(smoothTime, 1e-4f);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    engine::Vector4 from(current.x, current.y, current.z, current.w);
    engine::Vector4 to(target.x, target.y, target.z, target.w);
    engine::Vector4 change = from - to;
    engine::Vector4 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    engine::Vector4 result = to + (change + temp) * decay;
    float length = glm::length(result);
    if (length <= 1e-6f) {
        return target;
    }
    result /= length;
    return engine::Quaternion(result.w, result.x, result.y, result.z);
}

}  // namespace characters
