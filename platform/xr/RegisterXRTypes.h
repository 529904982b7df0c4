#pragma once
// Makes the XR layer's components nameable in scene files (rigs, controllers, interactors,
// interactables, teleportation). The simulator calls it with the other layers' functions.

namespace scenefile {
class TypeRegistry;
}

namespace xr {

void RegisterXRTypes(scenefile::TypeRegistry& registry);

}  // namespace xr
