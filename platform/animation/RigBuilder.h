#pragma once
// The rig runtime's driver on a model: a list of rig layers, applied each frame in the animation
// pass after the animator (higher execution order), layer by layer, each active layer's
// constraints in hierarchy order. Build() rebuilds: rigs gather their constraints again and the
// constraints drop their cached offsets. A change of the layer list (a layer added or
// a rig replaced) rebuilds by itself before the next evaluation. After its layers it settles
// the idle goals of the animator on its object, which leaves them to it.

#include <vector>

#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/RigLayer.h"

namespace animation {

class RigBuilder : public engine::Component {
public:
    static constexpr int kExecutionOrder = Animator::kExecutionOrder + 100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    std::vector<RigLayer>& Layers() { return layers; }
    void Build();
    // One frame of the rig: rebuilds first when the layer list changed.
    void Evaluate();

    void OnEnable() override;
    void AnimationUpdate() override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    std::vector<RigLayer> layers;

private:
    bool LayersChanged() const;

    std::vector<engine::Ref<Rig>> builtRigs_;  // the rigs of the last build, by layer
    engine::Ref<Animator> animator_;           // the animator on this object, at the last build
    bool built_ = false;
};

}  // namespace animation
