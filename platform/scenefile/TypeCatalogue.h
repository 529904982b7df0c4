#pragma once
// The catalogue of every type a scene file can name, made from the registry and each type's own
// declarations (its catalogue entry or description, and its settings with their units,
// descriptions and defaults), so that nothing of it is kept by hand. Read by `tovra-sim
// catalogue` and by the JSON Schemas of scene and recording files.

#include <string_view>
#include <vector>

#include "tovra/platform/scenefile/TypeDescription.h"

namespace scenefile {

class TypeRegistry;

class TypeCatalogue {
public:
    // Every registered type, components first, then values, then bases, each by name.
    explicit TypeCatalogue(const TypeRegistry& registry);

    const std::vector<TypeDescription>& Types() const { return types_; }
    const TypeDescription* Find(std::string_view name) const;
    // The creatable types that are instances of the registered type `base` (itself included
    // when it can be made), by name.
    std::vector<const TypeDescription*> InstancesOf(std::string_view base) const;

private:
    std::vector<TypeDescription> types_;
};

}  // namespace scenefile
