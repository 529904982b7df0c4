#include "tovra/embodiment/EmbodimentTypes.h"

#include "tovra/embodiment/MotionXRJump.h"
#include "tovra/embodiment/TestDisplay.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/interaction/InteractionModeXRHandDirect.h"
#include "tovra/interaction/InteractionModeXRHandRay.h"
#include "tovra/interaction/TovraInteraction.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace tovra {

void RegisterEmbodimentTypes(scenefile::TypeRegistry& registry) {
    registry.Register<XRCharacter>("XRCharacter");
    registry.Register<TovraCharacter>("TovraCharacter");
    registry.Register<TovraIK>("TovraIK");
    registry.Register<TestDisplay>("TestDisplay");
    registry.Register<MotionXRJump>("MotionXRJump");
    registry.Register<TovraInteraction>("TovraInteraction");
    registry.Register<InteractionModeXRHandDirect>("InteractionModeXRHandDirect")
        .Catalogue({"XR Hand Direct",
                    "XR Hand Direct",
                    "Selects the interactive closest to XR Hand",
                    {},
                    {}});
    registry.Register<InteractionModeXRHandRay>("InteractionModeXRHandRay")
        .Catalogue({"XR Hand Ray",
                    "XR Hand Ray",
                    "Selects the interactive hit by raycast from XR Hand",
                    {},
                    {}});
}

}  // namespace tovra
