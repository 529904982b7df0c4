#include "tovra/embodiment/EmbodimentTypes.h"

#include "tovra/embodiment/MotionXRJump.h"
#include "tovra/embodiment/TestDisplay.h"
#include "tovra/embodiment/TovraAvatar.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/embodiment/TovraInteraction.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace tovra {

void RegisterEmbodimentTypes(scenefile::TypeRegistry& registry) {
    registry.Register<XRCharacter>("XRCharacter");
    registry.Register<TovraCharacter>("TovraCharacter");
    registry.Register<TovraIK>("TovraIK");
    registry.Register<TovraAvatar>("TovraAvatar");
    registry.Register<TestDisplay>("TestDisplay");
    registry.Register<MotionXRJump>("MotionXRJump");
    registry.Register<TovraInteraction>("TovraInteraction");
}

}  // namespace tovra
