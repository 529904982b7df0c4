#pragma once
// Registers the walking, flying and teleport units, the turning units, the XR motion unit and
// the rigid-body driver with a scene-type registry, with their catalogue entries, so scenes and
// recordings can name them.
// The simulator calls it with the other layers' registration functions.

namespace scenefile {
class TypeRegistry;
}

namespace tovra {

void RegisterMovementTypes(scenefile::TypeRegistry& registry);

}  // namespace tovra
