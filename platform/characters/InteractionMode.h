#pragma once
// The pluggable rule by which a character's interaction unit ranks nearby interactives: the
// lower the priority, the more preferred; above CharacterInteraction::kPriorityCeiling (9999)
// an interactive is never chosen. Chosen in the motion unit's interaction settings.

#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class Character;
class IInteractive;

class InteractionMode : public engine::Reflectable {
public:
    ~InteractionMode() override = default;

    // character may be none; return the largest finite float for an interactive that must not
    // be chosen.
    virtual float CalculatePriority(Character* character, IInteractive& interactive) = 0;

    // Debug drawing while the character is selected.
    virtual void DrawGizmos(Character* character) { (void)character; }
};

}  // namespace characters
