#pragma once
// The default interaction mode: an interactive's priority is its straight-line distance from
// the character's root.

#include "tovra/platform/characters/InteractionMode.h"

namespace characters {

class InteractionModeDistance : public InteractionMode {
public:
    float CalculatePriority(Character* character, IInteractive& interactive) override;
};

}  // namespace characters
