#include "tovra/platform/animation/TwoBoneIKSolver.h"

#include <algorithm>
#include <cmath>

namespace animation {

namespace {

constexpr float kEpsilon = 1e-6f;

// The part of v at right angles to the unit direction axis, normalised; zero when v is (almost)
// along axis.
engine::Vector3 PerpendicularTo(engine::Vector3 v, engine::Vector3 axis) {
    engine::Vector3 perpendicular = v - axis * glm::dot(v, axis);
    float length = glm::length(perpendicular);
    return length > 1e-5f * std::max(1.0f, glm::length(v)) ? perpendicular / length
                                                           : engine::Vector3(0.0f);
}

// Some unit direction at right angles to the unit axis.
engine::Vector3 AnyPerpendicular(engine::Vector3 axis) {
    engine::Vector3 candidate =
        std::abs(axis.y) < 0.9f ? engine::maths::kUp : engine::maths::kForward;
    return glm::normalize(glm::cross(glm::cross(axis, candidate), axis));
}

}  // namespace

bool TwoBoneIKSolver::IsChain(const engine::Transform* root, const engine::Transform* mid,
                              const engine::Transform* tip) {
    return root != nullptr && mid != nullptr && tip != nullptr && root != mid && mid != tip &&
           mid->IsChildOf(*root) && tip->IsChildOf(*mid);
}

engine::Quaternion TwoBoneIKSolver::FromToRotation(engine::Vector3 from, engine::Vector3 to) {
    float fromLength = glm::length(from);
    float toLength = glm::length(to);
    if (fromLength < kEpsilon || toLength < kEpsilon) {
        return engine::maths::Identity();
    }
    from /= fromLength;
    to /= toLength;
    float cosine = glm::dot(from, to);
    if (cosine >= 1.0f - 1e-7f) {
        return engine::maths::Identity();
    }
    if (cosine <= -1.0f + 1e-6f) {
        return glm::angleAxis(3.14159265f, AnyPerpendicular(from));
    }
    engine::Vector3 axis = glm::cross(from, to);
    // Half-angle form: exact for small angles where acos would lose precision.
    float s = std::sqrt((1.0f + cosine) * 2.0f);
    return glm::normalize(engine::Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

void TwoBoneIKSolver::Solve(engine::Transform& root, engine::Transform& mid, engine::Transform& tip,
                            const TwoBoneIKGoal& goal) {
    float positionWeight = engine::maths::Clamp01(goal.positionWeight);
    float rotationWeight = engine::maths::Clamp01(goal.rotationWeight);
    float hintWeight = engine::maths::Clamp01(goal.hintWeight);

    engine::Vector3 a = root.Position();
    engine::Vector3 b = mid.Position();
    engine::Vector3 c = tip.Position();
    // The rotation goal blends from the tip's rotation before the bend, so a partial weight
    // does not depend on how far the limb had to swing.
    engine::Quaternion tipRotation = tip.Rotation();
    float upperLength = glm::length(b - a);
    float lowerLength = glm::length(c - b);

    engine::Vector3 target = c + (goal.targetPosition - c) * positionWeight;
    engine::Vector3 toTarget = target - a;
    float distance = glm::length(toTarget);
    if (positionWeight > 0.0f && upperLength > kEpsilon && lowerLength > kEpsilon &&
        distance > kEpsilon) {
        engine::Vector3 direction = toTarget / distance;
        float reach = std::clamp(distance, std::abs(upperLength - lowerLength) + kEpsilon,
                                 upperLength + lowerLength);

        engine::Vector3 currentPole = PerpendicularTo(b - a, direction);
        engine::Vector3 hintPole =
            goal.hasHint ? PerpendicularTo(goal.hint - a, direction) : engine::Vector3(0.0f);
        bool hasHintPole = glm::dot(hintPole, hintPole) > 0.0f && hintWeight > 0.0f;
        engine::Vector3 pole = currentPole;
        if (glm::dot(pole, pole) == 0.0f) {
            // A straight chain has no bend plane of its own.
            pole = hasHintPole ? hintPole : AnyPerpendicular(direction);
        } else if (hasHintPole) {
            // Turn the bend plane about the root-target line toward the hint, by its weight.
            float angle = std::atan2(glm::dot(glm::cross(currentPole, hintPole), direction),
                                     glm::dot(currentPole, hintPole));
            pole = glm::angleAxis(angle * hintWeight, direction) * currentPole;
        }

        float cosine = (upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                       (2.0f * upperLength * reach);
        cosine = std::clamp(cosine, -1.0f, 1.0f);
        float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
        engine::Vector3 midGoal =
            a + direction * (upperLength * cosine) + pole * (upperLength * sine);

        root.SetRotation(FromToRotation(b - a, midGoal - a) * root.Rotation());
        engine::Vector3 newMid = mid.Position();
        engine::Vector3 tipGoal = a + direction * reach;
        mid.SetRotation(FromToRotation(tip.Position() - newMid, tipGoal - newMid) * mid.Rotation());
    }

    if (rotationWeight > 0.0f) {
        tip.SetRotation(glm::slerp(tipRotation, goal.targetRotation, rotationWeight));
    }
}

}  // namespace animation
