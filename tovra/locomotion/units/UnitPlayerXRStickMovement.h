#pragma once
// What the stick-driven player units (walking and flying) share: each frame the stick becomes a
// world direction by the unit's own GetMoveDirection, is recorded as the input direction and is
// requested of the motion unit at its LinearSpeed; disabling asks the motion unit once to rest.

#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Maths.h"

namespace tovra {

class UnitPlayerXRStickMovement : public characters::UnitPlayer {
public:
    // The stick (x, y; z unused) as a world direction as long as the stick is pushed.
    virtual engine::Vector3 GetMoveDirection(engine::Vector3 input) = 0;

protected:
    // The frame's direction request: zero input direction first; nothing more unless the
    // character is the player; the stick read only while the unit is controllable.
    void RequestStickDirection(characters::InputPropertyVector2& movementInput);
    // One zero request in world space, when the character has a motion unit.
    void RequestRest();
};

}  // namespace tovra
