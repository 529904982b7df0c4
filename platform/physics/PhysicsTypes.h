#pragma once
// Registers the physics layer's scene-file types (bodies, colliders, the material record) by
// their class names. The simulator calls it with every other layer's.

namespace scenefile {
class TypeRegistry;
}

namespace physics {

void RegisterPhysicsTypes(scenefile::TypeRegistry& registry);

}  // namespace physics
