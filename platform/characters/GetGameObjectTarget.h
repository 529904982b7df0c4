#pragma once
// The object that set the script off.

#include "tovra/platform/characters/PropertyTypeGetGameObject.h"

namespace characters {

class GetGameObjectTarget : public PropertyTypeGetGameObject {
public:
    engine::GameObject* Get(const Args& args) const override { return args.Target(); }
    std::string Text() const override { return "Target"; }
};

}  // namespace characters
