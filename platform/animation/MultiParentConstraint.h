#pragma once
// Rig constraint: moves and turns the constrained object (the head bone) as if it were a child
// of its weighted sources, blended with its own pose by the constraint weight.

#include <vector>

#include "tovra/platform/animation/MultiParentConstraintData.h"
#include "tovra/platform/animation/PoseStream.h"
#include "tovra/platform/animation/RigConstraint.h"

namespace animation {

class MultiParentConstraint : public RigConstraint {
public:
    MultiParentConstraintData& Data() { return data; }

    void Bind() override;
    void Evaluate(float rigWeight) override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    MultiParentConstraintData data;

private:
    struct Offset {
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation{1, 0, 0, 0};
    };

    bool PlaceAtFullWeight(engine::Transform& constrained, engine::Vector3 position,
                           engine::Quaternion rotation);

    std::vector<Offset> offsets_;
    bool offsetsTaken_ = false;
    PoseStream::Slot poseSlot_;
    PoseStream* stream_ = nullptr;  // the scene's, which outlives its components
};

}  // namespace animation
