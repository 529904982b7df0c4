#pragma once
// Asks its BirdRandomizer for a new random selection each time it is enabled. The engine
// calls OnEnable.

#include "tovra/platform/engine/Component.h"
#include "tovra/scene/BirdRandomizer.h"

namespace tovra {

class ObjectAActivator : public engine::Component {
public:
    engine::Ref<BirdRandomizer> birdRandomizer;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void OnEnable() override;
};

}  // namespace tovra
