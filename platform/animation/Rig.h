#pragma once
// A rig: a weight and the constraints on its object and below it, gathered in hierarchy order
// (parents first, then children in order) when its rig builder builds.

#include <vector>

#include "tovra/platform/animation/RigConstraint.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace animation {

class Rig : public engine::Component {
public:
    float Weight() const { return weight; }
    void SetWeight(float value) { weight = value; }

    // Gathers the constraints found now; called by the rig builder on each build.
    void GatherConstraints();
    const std::vector<engine::Ref<RigConstraint>>& Constraints() const { return constraints_; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    float weight = 1.0f;

private:
    void Gather(engine::Transform& node);

    std::vector<engine::Ref<RigConstraint>> constraints_;
};

}  // namespace animation
