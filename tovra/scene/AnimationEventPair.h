#pragma once
// One entry of an AnimationEventActivator: an animation event's name and the object it
// switches on.

#include <string>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

class AnimationEventPair : public engine::Reflectable {
public:
    std::string eventName;
    engine::Ref<engine::GameObject> objectToActivate;

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("eventName", eventName, "The animation event, by name (letter case matters).");
        settings("objectToActivate", objectToActivate, "The object switched on when it fires.");
    }
};

}  // namespace tovra
