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
        settings("constrainedObject", constrainedObject, "The object moved and turned.");
        settings("sourceObjects", sourceObjects, "The objects it follows, each with its weight.");
        settings("maintainPositionOffset", maintainPositionOffset,
                 "Keep the position offset to the sources found when the rig is built.");
        settings("maintainRotationOffset", maintainRotationOffset,
                 "Keep the rotation offset to the sources found when the rig is built.");
        settings("constrainedPositionXAxis", constrainedPositionXAxis,
                 "Follow the sources along x.");
        settings("constrainedPositionYAxis", constrainedPositionYAxis,
                 "Follow the sources along y.");
        settings("constrainedPositionZAxis", constrainedPositionZAxis,
                 "Follow the sources along z.");
        settings("constrainedRotationXAxis", constrainedRotationXAxis,
                 "Follow the sources' rotation about x.");
        settings("constrainedRotationYAxis", constrainedRotationYAxis,
                 "Follow the sources' rotation about y.");
        settings("constrainedRotationZAxis", constrainedRotationZAxis,
                 "Follow the sources' rotation about z.");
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
