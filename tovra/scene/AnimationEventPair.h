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
        settings("eventName", eventName);
        settings("objectToActivate", objectToActivate);
    }
};

}  // namespace tovra
