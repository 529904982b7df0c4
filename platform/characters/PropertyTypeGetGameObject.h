#pragma once
// Base of the ways a visual-scripting setting names a scene object (none, self, target, the
// player, a fixed object). Held by a PropertyGetGameObject.

#include <string>

#include "tovra/platform/characters/Args.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class PropertyTypeGetGameObject : public engine::Reflectable {
public:
    ~PropertyTypeGetGameObject() override = default;

    virtual engine::GameObject* Get(const Args& args) const = 0;
    virtual std::string Text() const = 0;
};

}  // namespace characters
