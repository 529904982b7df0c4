/*
 * Joins a device lookup by characteristics to the shared ApplyTrackedPose, with this object's
 * transform as the target.
 */
#include "tovra/platform/xr/TrackedPoseDriver.h"

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/TrackedPose.h"

namespace xr {

InputDevice TrackedPoseDriver::Device() {
    // Passes the current characteristics on every call, so a changed setting counts from the next
    // lookup.
    return finder_.Device(InputDevices::Of(GetScene()), m_DeviceCharacteristics);
}

void TrackedPoseDriver::DescribeSettings(engine::SettingsVisitor& settings) {
    DescribeCharacteristics(settings, "m_DeviceCharacteristics", m_DeviceCharacteristics,
                            "Which device is followed: the first connected one that has every "
                            "flag listed (HeadMounted for the headset).");
    settings("m_TrackingType", m_TrackingType,
             "Which of the device's position and rotation are applied.");
}

void TrackedPoseDriver::ApplyPose() {
    // The answer is ignored, because without a pose the transform is untouched and there is
    // nothing to undo.
    ApplyTrackedPose(Device(), m_TrackingType, GetTransform());
}

}  // namespace xr
