#pragma once
// Base of the ways a visual-scripting setting yields a number. Held by a PropertyGetDecimal.

#include <string>

#include "tovra/platform/characters/Args.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class PropertyTypeGetDecimal : public engine::Reflectable {
public:
    ~PropertyTypeGetDecimal() override = default;

    virtual float Get(const Args& args) const = 0;
    virtual std::string Text() const = 0;
};

}  // namespace characters
