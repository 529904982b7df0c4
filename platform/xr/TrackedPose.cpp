/*
 * Reads a device's position and rotation, keeps the parts the tracking type allows and writes them
 * to the transform's local pose.
 */
#include "tovra/platform/xr/TrackedPose.h"

#include "tovra/platform/engine/Transform.h"

namespace xr {

bool ApplyTrackedPose(const InputDevice& device, TrackingType trackingType,
                      engine::Transform& transform) {
    engine::Vector3 position;
    engine::Quaternion rotation;
    bool hasPosition = device.TryGetFeatureValue(CommonUsages::devicePosition, position);
    bool hasRotation = device.TryGetFeatureValue(CommonUsages::deviceRotation, rotation);
    // A part counts only if the device reported it and the tracking type wants it. With
    // RotationOnly and a device that gives just a position, nothing is written and the answer is
    // false.
    bool usePosition = hasPosition && trackingType != TrackingType::RotationOnly;
    bool useRotation = hasRotation && trackingType != TrackingType::PositionOnly;
    if (usePosition && useRotation) {
        transform.SetLocalPositionAndRotation(position, rotation);
    } else if (usePosition) {
        transform.SetLocalPosition(position);
    } else if (useRotation) {
        transform.SetLocalRotation(rotation);
    }
    return usePosition || useRotation;
}

}  // namespace xr
