#pragma once
// The object of the player character (Character::PlayerCharacter).

#include "tovra/platform/characters/PropertyTypeGetGameObject.h"

namespace characters {

class GetGameObjectPlayer : public PropertyTypeGetGameObject {
public:
    engine::GameObject* Get(const Args& args) const override;
    std::string Text() const override { return "Player"; }
};

}  // namespace characters
