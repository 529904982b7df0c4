#pragma once
// Registers the text layer's scene types with a type registry; the simulator and scene tools
// call it once at start-up.

namespace scenefile {
class TypeRegistry;
}

namespace text {

void RegisterTextTypes(scenefile::TypeRegistry& registry);

}  // namespace text
