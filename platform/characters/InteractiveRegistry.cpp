#include "platform/characters/InteractiveRegistry.h"

#include <algorithm>

namespace characters {

void InteractiveRegistry::Add(IInteractive& interactive) {
    if (!Contains(interactive)) {
        interactives_.push_back(&interactive);
    }
}

void InteractiveRegistry::Remove(IInteractive& interactive) {
    std::erase(interactives_, &interactive);
}

bool InteractiveRegistry::Contains(const IInteractive& interactive) const {
    return std::find(interactives_.begin(), interactives_.end(), &interactive) !=
           interactives_.end();
}

}  // namespace characters
