#pragma once
// A named bool parameter of an animator (scene behaviours set and read them).

#include <string>

#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace animation {

class AnimatorParameter : public engine::Reflectable {
public:
    AnimatorParameter() = default;
    AnimatorParameter(std::string name_, bool value_) : name(std::move(name_)), value(value_) {}

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("name", name, "Name of the parameter.");
        settings("value", value, "Its value.");
    }

    std::string name;
    bool value = false;
};

}  // namespace animation
