#pragma once
// The one way a device pose lands on a transform, shared by pose drivers and controllers: the
// pose is in the parent's space (tracking space under the rig's camera offset).

#include "tovra/platform/xr/InputDevice.h"
#include "tovra/platform/xr/TrackingType.h"

namespace engine {
class Transform;
}

namespace xr {

// Answers whether the device gave a pose; with none the transform is left as it is.
bool ApplyTrackedPose(const InputDevice& device, TrackingType trackingType,
                      engine::Transform& transform);

}  // namespace xr
