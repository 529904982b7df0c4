#pragma once
// Something a character can focus and use: a lever, a door, a pickup. Implemented by scene
// components; the interaction unit ranks them by their world position, the hand bridge calls
// Interact and Stop. An implementer that wants to be found by the framework's interaction unit
// adds itself to the scene's InteractiveRegistry while enabled.

#include "tovra/platform/engine/Maths.h"

namespace characters {

class Character;

class IInteractive {
public:
    virtual ~IInteractive() = default;

    virtual engine::Vector3 InteractivePosition() const = 0;
    // The character that uses it; may be none when a scene wired the caller without one.
    virtual void Interact(Character* character) = 0;
    virtual void Stop() = 0;
};

}  // namespace characters
