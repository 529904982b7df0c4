#pragma once
// One entry of a TextRoller: the object to show and for how many seconds of game time.

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

class ActivatableObject : public engine::Reflectable {
public:
    engine::Ref<engine::GameObject> objectToActivate;
    float activeDuration = 1.0f;

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("objectToActivate", objectToActivate, "The object switched on in its turn.");
        settings("activeDuration", activeDuration, {"s", "How long it stays on."});
    }
};

}  // namespace tovra
