#pragma once
// Registers the hand types with the scene-file catalogue: the interactor bridge, the two hand
// interaction modes and the haptic instruction.

namespace scenefile {
class TypeRegistry;
}

namespace tovra {

void RegisterHandTypes(scenefile::TypeRegistry& registry);

}  // namespace tovra
