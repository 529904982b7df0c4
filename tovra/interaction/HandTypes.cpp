/*
 * Registers the hand-interaction types, each under its class name, with the text the catalogue
 * shows for them. The interactor manager gets only a description, while the instruction and both
 * interaction modes get a full entry.
 */
#include "tovra/interaction/HandTypes.h"

#include "tovra/interaction/InstructionXRHaptic.h"
#include "tovra/interaction/InteractionModeXRHandDirect.h"
#include "tovra/interaction/InteractionModeXRHandRay.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace tovra {

void RegisterHandTypes(scenefile::TypeRegistry& registry) {
    registry.Register<TovraInteractorManager>("TovraInteractorManager")
        .Description(
            "A hand's bridge between its interactors and the character: turns hover and select "
            "into focus, blur and interact, and switches between the pointing and the teleport "
            "ray.");
    // The fields run title, catalogue path, description, keywords and parameters; the path here
    // repeats the title after the slash.
    registry.Register<InstructionXRHaptic>("InstructionXRHaptic")
        .Catalogue({"XR Haptic (Controller Target)",
                    "XR/XR Haptic (Controller Target)",
                    "Triggers Haptic Feedback on XR Controller",
                    {"XR", "Haptic"},
                    {{"Amplitude", "How strong to trigger haptics"},
                     {"Duration", "How long to trigger haptics"},
                     {"Target", "which controller to trigger haptic feedback on"}}});
    // The two empty braces are the keywords and the parameters: this entry lists none.
    registry.Register<InteractionModeXRHandDirect>("InteractionModeXRHandDirect")
        .Catalogue({"XR Hand Direct",
                    "XR Hand Direct",
                    "Selects the interactive closest to XR Hand",
                    {},
                    {}});
    // Differs from the direct mode in how it picks: by raycast hit instead of distance.
    registry.Register<InteractionModeXRHandRay>("InteractionModeXRHandRay")
        .Catalogue({"XR Hand Ray",
                    "XR Hand Ray",
                    "Selects the interactive hit by raycast from XR Hand",
                    {},
                    {}});
}

}  // namespace tovra
