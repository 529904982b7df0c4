#include "tovra/interaction/HandTypes.h"

#include "tovra/interaction/InstructionXRHaptic.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/locomotion/units/UnitPlayerXRTeleportMovement.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace tovra {

void RegisterHandTypes(scenefile::TypeRegistry& registry) {
    registry.Register<TovraInteractorManager>("TovraInteractorManager");
    registry.Register<UnitPlayerXRTeleportMovement>("UnitPlayerXRTeleportMovement")
        .Catalogue({"XR Teleport Movement",
                    "XR/Teleport Movement",
                    "Character module for Teleport movement",
                    {},
                    {}});
    registry.Register<InstructionXRHaptic>("InstructionXRHaptic")
        .Catalogue({"XR Haptic (Controller Target)",
                    "XR/XR Haptic (Controller Target)",
                    "Triggers Haptic Feedback on XR Controller",
                    {"XR", "Haptic"},
                    {{"Amplitude", "How strong to trigger haptics"},
                     {"Duration", "How long to trigger haptics"},
                     {"Target", "which controller to trigger haptic feedback on"}}});
}

}  // namespace tovra
