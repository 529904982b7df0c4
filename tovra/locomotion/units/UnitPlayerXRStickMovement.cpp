/*
 * Carries the stick to the motion unit for the derived player units. RequestStickDirection reads
 * the stick, has the derived GetMoveDirection map it into the world, records the result and
 * requests it as a velocity. DirectionController and ScaledByStick are the helpers for that
 * mapping.
 */
#include "tovra/locomotion/units/UnitPlayerXRStickMovement.h"

#include <cmath>

#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/Log.h"

namespace tovra {

UnitPlayerXRStickMovement::UnitPlayerXRStickMovement()
    : movementInput(InputValueXRControllerJoystick::Create()) {}

void UnitPlayerXRStickMovement::RequestStickDirection() {
    // Cleared first, so that an early return leaves no direction from an earlier frame.
    SetInputDirection(engine::Vector3(0.0f));
    characters::Character* character = Character();
    if (character == nullptr || !character->IsPlayer()) {
        return;
    }
    // A unit that is not controllable reads as a centred stick and carries on, so the motion unit
    // is still asked for zero.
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

const engine::Transform* UnitPlayerXRStickMovement::DirectionController(
    std::string_view missingWarning) {
    const engine::Transform* controller = directionController.Get();
    if (controller == nullptr && !reportedNoDirectionController_) {
        reportedNoDirectionController_ = true;
        engine::Log::Warning(missingWarning);
    }
    return controller;
}

engine::Vector3 UnitPlayerXRStickMovement::ScaledByStick(engine::Vector3 direction,
                                                         engine::Vector3 input) {
    // Below the threshold the direction counts as zero, which avoids dividing by a length of 0.
    // Otherwise only the stick sets the size: (0.3, 0.4) gives 0.5.
    float length = glm::length(direction);
    engine::Vector3 unit = length > 0.00001f ? direction / length : engine::Vector3(0.0f);
    return unit * std::sqrt(input.x * input.x + input.y * input.y);
}

}  // namespace tovra
