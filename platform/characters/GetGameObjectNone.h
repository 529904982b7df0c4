/*
 * A getter that ignores its args and gives null, with a fixed text to match.
 */
#pragma once
// Yields no object.

#include "tovra/platform/characters/PropertyTypeGetGameObject.h"

namespace characters {

class GetGameObjectNone : public PropertyTypeGetGameObject {
public:
    engine::GameObject* Get(const Args&) const override { return nullptr; }
    std::string Text() const override { return "(none)"; }
};

}  // namespace characters
