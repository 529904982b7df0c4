#include "tovra/platform/animation/MultiParentConstraint.h"

#include <algorithm>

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

    engine::Vector3 blendedPosition = glm::mix(constrained->Position(), position, w);
    engine::Quaternion blendedRotation = glm::slerp(constrained->Rotation(), rotation, w);

    bool allPosition = data.constrainedPositionXAxis && data.constrainedPositionYAxis &&
                       data.constrainedPositionZAxis;
    bool allRotation = data.constrainedRotationXAxis && data.constrainedRotationYAxis &&
                       data.constrainedRotationZAxis;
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

void MultiParentConstraint::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("weight", weight, {"0..1", "How much the constraint applies."});
    settings("data", data, "The constrained object, its sources, kept offsets and axes.");
}

}  // namespace animation
