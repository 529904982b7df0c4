#include "tovra/platform/characters/GetGameObjectPlayer.h"

#include "tovra/platform/characters/Character.h"

namespace characters {

engine::GameObject* GetGameObjectPlayer::Get(const Args& args) const {
    // The player of the scene the script runs in.
    const engine::GameObject* from = args.Self() != nullptr ? args.Self() : args.Target();
    Character* player = from != nullptr ? Character::PlayerCharacter(from->GetScene())
                                        : Character::PlayerCharacter();
    return player != nullptr ? &player->GetGameObject() : nullptr;
}

}  // namespace characters
