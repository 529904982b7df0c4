#pragma once
// The object the script runs on.

#include "tovra/platform/characters/PropertyTypeGetGameObject.h"

namespace characters {

class GetGameObjectSelf : public PropertyTypeGetGameObject {
public:
    engine::GameObject* Get(const Args& args) const override { return args.Self(); }
    std::string Text() const override { return "Self"; }
};

}  // namespace characters
