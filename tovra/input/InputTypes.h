#pragma once
// Registers the controller-input sources, values and conditions for scene files and the
// catalogue. Called once by whoever assembles the type registry (the simulator, tests).

namespace scenefile {
class TypeRegistry;
}

namespace tovra {

void RegisterInputTypes(scenefile::TypeRegistry& registry);

}  // namespace tovra
