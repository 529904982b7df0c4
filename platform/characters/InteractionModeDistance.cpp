#include "platform/characters/InteractionModeDistance.h"

#include "platform/characters/Character.h"
#include "platform/characters/IInteractive.h"
#include "platform/engine/Transform.h"

namespace characters {

float InteractionModeDistance::CalculatePriority(Character* character, IInteractive& interactive) {
    if (character == nullptr) {
        return engine::maths::kLargestFloat;
    }
    return glm::distance(character->GetTransform().Position(), interactive.InteractivePosition());
}

}  // namespace characters
