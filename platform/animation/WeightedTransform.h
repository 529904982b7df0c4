#pragma once
// A source of a multi-parent constraint: a transform and how much it counts.

#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace animation {

class WeightedTransform : public engine::Reflectable {
public:
    WeightedTransform() = default;
    WeightedTransform(engine::Transform* transform_, float weight_)
        : transform(transform_), weight(weight_) {}

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("transform", transform, "A source object.");
        settings("weight", weight, {"0..1", "The source's share."});
    }

    engine::Ref<engine::Transform> transform;
    float weight = 1.0f;
};

}  // namespace animation
