#include "sim/Bindings.h"

#include "platform/scenefile/TypeRegistry.h"

// Each layer plugs in here once it exists in the build (the build defines TOVRA_<LAYER>_AVAILABLE
// for every layer library it links).

namespace sim {

Bindings DefaultBindings() {
    Bindings bindings;
    bindings.registerTypes = [](scenefile::TypeRegistry& registry) {
        // Each layer's Register...Types goes here, platform layers first, then the system's.
        (void)registry;
    };
    bindings.tracePaths = TracePaths{"Player", "Player/Camera Offset/Main Camera",
                                     "Player/Camera Offset/LeftHand Controller",
                                     "Player/Camera Offset/RightHand Controller"};
    return bindings;
}

}  // namespace sim
