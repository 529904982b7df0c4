#pragma once
// What the stick-driven player units (walking and flying) share: each frame the stick becomes a
// world direction by the unit's own GetMoveDirection, is recorded as the input direction and is
// requested of the motion unit at its LinearSpeed; disabling asks the motion unit once to rest.
// Both read the stick relative to a direction controller (the head or a hand). The derived unit
// declares the settings held here with its own, in the order its scene files store them.

#include <string_view>

#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Object.h"

namespace engine {
class Transform;
}

namespace tovra {

class UnitPlayerXRStickMovement : public characters::UnitPlayer {
public:
    // The stick (x, y; z unused) as a world direction as long as the stick is pushed.
    virtual engine::Vector3 GetMoveDirection(engine::Vector3 input) = 0;

    characters::InputPropertyVector2 movementInput;
    engine::Ref<engine::Transform> directionController;

protected:
    UnitPlayerXRStickMovement();

    // The frame's direction request: zero input direction first; nothing more unless the
    // character is the player; the stick read only while the unit is controllable.
    void RequestStickDirection();
    // One zero request in world space, when the character has a motion unit.
    void RequestRest();

    // The direction controller; none, with missingWarning logged once, when the scene did not
    // set it (without a reference frame the stick means nothing).
    const engine::Transform* DirectionController(std::string_view missingWarning);
    // direction (the stick mapped into the world) made unit length, then scaled by how far the
    // stick is pushed.
    static engine::Vector3 ScaledByStick(engine::Vector3 direction, engine::Vector3 input);

private:
    bool reportedNoDirectionController_ = false;
};

}  // namespace tovra
