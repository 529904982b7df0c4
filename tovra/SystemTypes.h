#pragma once
// Registers every type a scene file can name: the platform layers' types first, then the
// system's own. What the simulator and the playground tool call before loading or writing.

namespace scenefile {
class TypeRegistry;
}

namespace tovra {

void RegisterAllTypes(scenefile::TypeRegistry& registry);

}  // namespace tovra
