#include "tovra/platform/characters/GetGameObjectPlayer.h"

#include "tovra/platform/characters/Character.h"

namespace characters {

engine::GameObject* GetGameObjectPlayer::Get(const Args& args) const {
    (void)args;
    Character* player = Character::PlayerCharacter();
    return player != nullptr ? &player->GetGameObject() : nullptr;
}

}  // namespace characters
