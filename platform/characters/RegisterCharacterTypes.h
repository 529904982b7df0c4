#pragma once
// Registers every type of the character framework that a scene file can name (components,
// units, interaction modes, input sources, instructions, conditions, getters, records), with the
// catalogue entries scene authors see, and the abstract bases by name for messages. The
// simulator and tests call it with the registry they load with.

#include <string>
#include <typeinfo>
#include <vector>

#include "tovra/platform/scenefile/TypeRegistry.h"

namespace characters {

void RegisterCharacterTypes(scenefile::TypeRegistry& registry);

// The registered concrete types deriving from Base, in registration order: the list a scene
// author picks a unit, mode, instruction or condition from.
template <class Base>
std::vector<const scenefile::TypeInfo*> CatalogueOf(const scenefile::TypeRegistry& registry) {
    std::vector<const scenefile::TypeInfo*> found;
    for (const scenefile::TypeInfo& info : registry.Types()) {
        if (!info.create) {
            continue;
        }
        auto instance = info.create();
        if (dynamic_cast<Base*>(instance.get()) != nullptr) {
            found.push_back(&info);
        }
    }
    return found;
}

}  // namespace characters
