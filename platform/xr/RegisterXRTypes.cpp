#include "platform/xr/RegisterXRTypes.h"

#include "platform/scenefile/TypeRegistry.h"
#include "platform/xr/ActionBasedController.h"
#include "platform/xr/TrackedPoseDriver.h"
#include "platform/xr/XROrigin.h"

namespace xr {

void RegisterXRTypes(scenefile::TypeRegistry& registry) {
    registry.Register<XROrigin>("XROrigin");
    registry.Register<TrackedPoseDriver>("TrackedPoseDriver");
    registry.Register<ActionBasedController>("ActionBasedController");
}

}  // namespace xr
