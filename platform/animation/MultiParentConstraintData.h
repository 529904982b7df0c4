#pragma once
// The settings of a multi-parent constraint: the constrained object, its weighted sources, the
// offsets to keep and the axes it may move and turn on. New constraints keep no offsets and
// constrain every axis.

#include <vector>

#include "tovra/platform/animation/WeightedTransform.h"

namespace animation {

class MultiParentConstraintData : public engine::Reflectable {
public:
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("constrainedObject", constrainedObject);
        settings("sourceObjects", sourceObjects);
        settings("maintainPositionOffset", maintainPositionOffset);
        settings("maintainRotationOffset", maintainRotationOffset);
        settings("constrainedPositionXAxis", constrainedPositionXAxis);
        settings("constrainedPositionYAxis", constrainedPositionYAxis);
        settings("constrainedPositionZAxis", constrainedPositionZAxis);
        settings("constrainedRotationXAxis", constrainedRotationXAxis);
        settings("constrainedRotationYAxis", constrainedRotationYAxis);
        settings("constrainedRotationZAxis", constrainedRotationZAxis);
    }

    engine::Ref<engine::Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    // Keep the constrained object's pose relative to each source as found at build time.
    bool maintainPositionOffset = false;
    bool maintainRotationOffset = false;
    // Axes of the constrained object's parent space; an axis left out keeps its own value.
    bool constrainedPositionXAxis = true;
    bool constrainedPositionYAxis = true;
    bool constrainedPositionZAxis = true;
    bool constrainedRotationXAxis = true;
    bool constrainedRotationYAxis = true;
    bool constrainedRotationZAxis = true;
};

}  // namespace animation
