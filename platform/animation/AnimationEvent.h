#pragma once
// A named event on an animation clip: when playback passes `time`, the animator calls the
// operation `functionName` of the components on its object with `stringParameter`.

#include <string>

#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace animation {

class AnimationEvent : public engine::Reflectable {
public:
    AnimationEvent() = default;
    AnimationEvent(float time_, std::string functionName_, std::string stringParameter_ = {})
        : time(time_),
          functionName(std::move(functionName_)),
          stringParameter(std::move(stringParameter_)) {}

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("time", time, {"s", "When it fires, from the start of the clip."});
        settings("functionName", functionName, "The operation called on the animator's object.");
        settings("stringParameter", stringParameter, "The operation's text argument.");
    }

    float time = 0.0f;  // seconds from the clip's start
    std::string functionName;
    std::string stringParameter;
};

}  // namespace animation
