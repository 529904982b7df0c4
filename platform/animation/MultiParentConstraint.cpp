#include "tovra/platform/animation/MultiParentConstraint.h"

#include <algorithm>
#include <cmath>

#include "tovra/platform/animation/PoseStream.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {

void MultiParentConstraint::Bind() {
    RigConstraint::Bind();
    offsetsTaken_ = false;
    offsets_.clear();
}

void MultiParentConstraint::Evaluate(float rigWeight) {
    engine::Transform* constrained = data.constrainedObject.Get();
    if (constrained == nullptr) {
        WarnSkipped("no constrained object");
        return;
    }
    if (stream_ == nullptr) {
        stream_ = &GetScene().System<PoseStream>();
    }
    PoseStream& stream = *stream_;
    stream.Begin(*constrained, &poseSlot_);

    if (!offsetsTaken_ || offsets_.size() != data.sourceObjects.size()) {
        offsets_.assign(data.sourceObjects.size(), Offset{});
        for (std::size_t i = 0; i < data.sourceObjects.size(); ++i) {
            if (engine::Transform* source = data.sourceObjects[i].transform.Get()) {
                engine::Quaternion inverseSource = glm::inverse(source->Rotation());
                offsets_[i].position =
                    inverseSource * (constrained->Position() - source->Position());
                offsets_[i].rotation = inverseSource * constrained->Rotation();
            }
        }
        offsetsTaken_ = true;
    }

    float w = engine::maths::Clamp01(rigWeight) * engine::maths::Clamp01(weight);
    float total = 0.0f;
    for (const WeightedTransform& source : data.sourceObjects) {
        if (source.transform) {
            total += engine::maths::Clamp01(source.weight);
        }
    }
    if (w <= 0.0f || total <= 0.0f) {
        stream.End(*constrained, &poseSlot_);
        return;
    }

    engine::Vector3 position(0.0f);
    engine::Quaternion rotationSum(0, 0, 0, 0);
    engine::Quaternion first(1, 0, 0, 0);
    bool haveFirst = false;
    for (std::size_t i = 0; i < data.sourceObjects.size(); ++i) {
        const WeightedTransform& entry = data.sourceObjects[i];
        engine::Transform* source = entry.transform.Get();
        float share = source != nullptr ? engine::maths::Clamp01(entry.weight) / total : 0.0f;
        if (share <= 0.0f) {
            continue;
        }
        engine::Vector3 sourcePosition = source->Position();
        engine::Quaternion sourceRotation = source->Rotation();
        if (data.maintainPositionOffset) {
            sourcePosition += sourceRotation * offsets_[i].position;
        }
        if (data.maintainRotationOffset) {
            sourceRotation = sourceRotation * offsets_[i].rotation;
        }
        position += sourcePosition * share;
        if (!haveFirst) {
            first = sourceRotation;
            haveFirst = true;
        } else if (glm::dot(first, sourceRotation) < 0.0f) {
            sourceRotation = -sourceRotation;  // average on one hemisphere
        }
        rotationSum = rotationSum + sourceRotation * share;
    }
    engine::Quaternion rotation =
        glm::length(rotationSum) > 1e-6f ? glm::normalize(rotationSum) : first;

    const bool allPosition = data.constrainedPositionXAxis && data.constrainedPositionYAxis &&
                             data.constrainedPositionZAxis;
    const bool allRotation = data.constrainedRotationXAxis && data.constrainedRotationYAxis &&
                             data.constrainedRotationZAxis;
    if (w >= 1.0f && allPosition && allRotation &&
        PlaceAtFullWeight(*constrained, position, rotation)) {
        stream.End(*constrained, &poseSlot_);
        return;
    }

    engine::Vector3 blendedPosition = glm::mix(constrained->Position(), position, w);
    engine::Quaternion blendedRotation = glm::slerp(constrained->Rotation(), rotation, w);

    if (allPosition && allRotation) {
        constrained->SetPositionAndRotation(blendedPosition, blendedRotation);
    } else {
        // Masked axes are taken in the parent's space, where the object's own values live.
        engine::Vector3 ownPosition = constrained->LocalPosition();
        engine::Quaternion ownRotation = constrained->LocalRotation();
        constrained->SetPositionAndRotation(blendedPosition, blendedRotation);
        engine::Vector3 newPosition = constrained->LocalPosition();
        if (!data.constrainedPositionXAxis)
            newPosition.x = ownPosition.x;
        if (!data.constrainedPositionYAxis)
            newPosition.y = ownPosition.y;
        if (!data.constrainedPositionZAxis)
            newPosition.z = ownPosition.z;
        engine::Quaternion newRotation = constrained->LocalRotation();
        if (!allRotation) {
            engine::Vector3 own = engine::maths::EulerAngles(ownRotation);
            engine::Vector3 angles = engine::maths::EulerAngles(newRotation);
            if (!data.constrainedRotationXAxis)
                angles.x = own.x;
            if (!data.constrainedRotationYAxis)
                angles.y = own.y;
            if (!data.constrainedRotationZAxis)
                angles.z = own.z;
            newRotation = engine::maths::Euler(angles);
        }
        constrained->SetLocalPositionAndRotation(newPosition, newRotation);
    }
    stream.End(*constrained, &poseSlot_);
}

// The head follows its source at full weight every frame: the blend with the head's own pose
// would end on the source (to rounding), and the head's world pose need not be worked out for
// it. Under a parent whose matrix is a rotation times one scale, as a rig's are, the world pose
// is taken into the parent's space with the matrix's transpose instead of its general inverse.
// False, having done nothing, for any other parent and for values the general way must judge:
// one that is not finite, or so large that the general inverse's rounding could make it so, is
// refused there with its warning as it always was.
bool MultiParentConstraint::PlaceAtFullWeight(engine::Transform& constrained,
                                              engine::Vector3 position,
                                              engine::Quaternion rotation) {
    const engine::Transform* parent = constrained.Parent();
    if (parent == nullptr) {
        return false;
    }
    const engine::Matrix4& matrix = parent->LocalToWorld();
    const engine::Vector3 x(matrix[0]);
    const engine::Vector3 y(matrix[1]);
    const engine::Vector3 z(matrix[2]);
    const engine::Vector3 origin(matrix[3]);
    const float squared = glm::dot(x, x);
    const float tolerance = 1e-6f * squared;
    // (Every comparison is false for NaN, which so takes the general way too.)
    const engine::Vector3 largest(1e18f);
    const bool plain =
        squared >= 1e-6f && squared <= 1e6f && std::abs(glm::dot(y, y) - squared) <= tolerance &&
        std::abs(glm::dot(z, z) - squared) <= tolerance && std::abs(glm::dot(x, y)) <= tolerance &&
        std::abs(glm::dot(x, z)) <= tolerance && std::abs(glm::dot(y, z)) <= tolerance &&
        matrix[0][3] == 0.0f && matrix[1][3] == 0.0f && matrix[2][3] == 0.0f &&
        matrix[3][3] == 1.0f && glm::all(glm::lessThan(glm::abs(position), largest)) &&
        glm::all(glm::lessThan(glm::abs(origin), largest)) &&
        std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w);
    if (!plain) {
        return false;
    }
    const engine::Vector3 offset = position - origin;
    const engine::Vector3 local =
        engine::Vector3(glm::dot(x, offset), glm::dot(y, offset), glm::dot(z, offset)) / squared;
    engine::Quaternion localRotation = glm::conjugate(parent->Rotation()) * rotation;
    // The blend ends on the source's side of the head's own rotation, as slerp does.
    if (glm::dot(constrained.LocalRotation(), localRotation) < 0.0f) {
        localRotation = -localRotation;
    }
    constrained.SetLocalPositionAndRotation(local, localRotation);
    return true;
}

void MultiParentConstraint::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("weight", weight, {"0..1", "How much the constraint applies."});
    settings("data", data, "The constrained object, its sources, kept offsets and axes.");
}

}  // namespace animation
