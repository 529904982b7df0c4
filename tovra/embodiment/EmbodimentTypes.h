#pragma once
// Registers the player embodiment's components and parts for scene files.

namespace scenefile {
class TypeRegistry;
}

namespace tovra {

void RegisterEmbodimentTypes(scenefile::TypeRegistry& registry);

}  // namespace tovra
