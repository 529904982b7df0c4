#include "tovra/locomotion/units/UnitPlayerXRStickMovement.h"

#include "tovra/platform/characters/Character.h"

namespace tovra {

void UnitPlayerXRStickMovement::RequestStickDirection(
    characters::InputPropertyVector2& movementInput) {
    SetInputDirection(engine::Vector3(0.0f));
    characters::Character* character = Character();
    if (character == nullptr || !character->IsPlayer()) {
        return;
    }
    engine::Vector2 stick = IsControllable() ? movementInput.Read() : engine::Vector2(0.0f);
    engine::Vector3 direction = GetMoveDirection(engine::Vector3(stick.x, stick.y, 0.0f));
    SetInputDirection(direction);
    if (characters::UnitMotion* motion = character->Motion()) {
        motion->MoveToDirection(direction * motion->LinearSpeed(), characters::Space::World, 0);
    }
}

void UnitPlayerXRStickMovement::RequestRest() {
    characters::Character* character = Character();
    if (character != nullptr && character->Motion() != nullptr) {
        character->Motion()->MoveToDirection(engine::Vector3(0.0f), characters::Space::World, 0);
    }
}

}  // namespace tovra
