#pragma once
// Registers the hand types with the scene-file catalogue: the interactor bridge, the teleport
// movement unit and the haptic instruction.

namespace scenefile {
class TypeRegistry;
}

namespace tovra {

void RegisterHandTypes(scenefile::TypeRegistry& registry);

}  // namespace tovra
