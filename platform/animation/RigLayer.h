#pragma once
// One layer of a rig builder: a rig and whether it is applied.

#include "tovra/platform/animation/Rig.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace animation {

class RigLayer : public engine::Reflectable {
public:
    RigLayer() = default;
    RigLayer(Rig* rig_, bool active_) : rig(rig_), active(active_) {}

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("rig", rig, "The rig of this layer.");
        settings("active", active, "Whether the layer is applied.");
    }

    engine::Ref<Rig> rig;
    bool active = true;
};

}  // namespace animation
