/*
 * Proposes the motion unit's horizontal velocity as the default facing; zero while standing, so
 * DecideDirection then keeps the current forward.
 */
#include "tovra/platform/characters/UnitFacingDirection.h"

#include "tovra/platform/characters/Character.h"

namespace characters {

engine::Vector3 UnitFacingDirection::GetDefaultDirection() {
    if (Character() == nullptr || Character()->Motion() == nullptr) {
        return engine::Vector3(0.0f);
    }
    return engine::maths::Flatten(Character()->Motion()->MoveDirection());
}

}  // namespace characters
