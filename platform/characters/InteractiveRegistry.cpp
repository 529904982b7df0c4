/*
 * Keeps raw pointers to a scene's interactives, in order of arrival and without duplicates. It
 * owns none of them, so each must be removed before it is destroyed.
 */
#include "tovra/platform/characters/InteractiveRegistry.h"

#include <algorithm>

#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Object.h"

namespace characters {

void InteractiveRegistry::Add(IInteractive& interactive) {
    // The interaction unit holds its target by a weak reference, which needs an engine object.
    if (dynamic_cast<engine::Object*>(&interactive) == nullptr) {
        engine::Log::Warning("An interactive must be a scene component to be found by characters");
        return;
    }
    if (!Contains(interactive)) {
        interactives_.push_back(&interactive);
    }
}

void InteractiveRegistry::Remove(IInteractive& interactive) {
    // The remaining entries keep their order, and removing one that is absent changes nothing.
    std::erase(interactives_, &interactive);
}

bool InteractiveRegistry::Contains(const IInteractive& interactive) const {
    return std::find(interactives_.begin(), interactives_.end(), &interactive) !=
           interactives_.end();
}

}  // namespace characters
