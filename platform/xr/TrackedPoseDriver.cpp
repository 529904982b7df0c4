#include "platform/xr/TrackedPoseDriver.h"

#include "platform/engine/SettingsVisitor.h"
#include "platform/engine/Transform.h"
#include "platform/xr/TrackedPose.h"

namespace xr {

void TrackedPoseDriver::DescribeSettings(engine::SettingsVisitor& settings) {
    DescribeCharacteristics(settings, "m_DeviceCharacteristics", m_DeviceCharacteristics);
    settings("m_TrackingType", m_TrackingType);
}

void TrackedPoseDriver::ApplyPose() {
    ApplyTrackedPose(Device(), m_TrackingType, GetTransform());
}

}  // namespace xr
