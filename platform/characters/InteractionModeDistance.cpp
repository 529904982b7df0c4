/*
 * Ranks an interactive by its distance from the character's transform, so the nearer one is
 * preferred.
 */
#include "tovra/platform/characters/InteractionModeDistance.h"

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

float InteractionModeDistance::CalculatePriority(Character* character, IInteractive& interactive) {
    if (character == nullptr) {
        // No character means nothing to measure from; this value exceeds the priority ceiling.
        return engine::maths::kLargestFloat;
    }
    return glm::distance(character->GetTransform().Position(), interactive.InteractivePosition());
}

}  // namespace characters
