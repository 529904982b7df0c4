#pragma once
// Registers the animation layer's scene types (components and records) with a type registry;
// the simulator and scene tools call it once at start-up.

namespace scenefile {
class TypeRegistry;
}

namespace animation {

void RegisterAnimationTypes(scenefile::TypeRegistry& registry);

}  // namespace animation
