#pragma once
// Puts a tracked device's pose (a headset, a hand) on its object's transform every frame, as a
// pose relative to the parent (the rig's camera offset object). Runs before every other
// component's Update so that this frame's pose is what they read. A device that stops answering
// leaves the last pose in place.

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"
#include "tovra/platform/xr/InputDeviceFinder.h"
#include "tovra/platform/xr/TrackingType.h"

namespace xr {

class TrackedPoseDriver : public engine::Component {
public:
    static constexpr int kExecutionOrder = -30000;

    InputDeviceCharacteristics m_DeviceCharacteristics = InputDeviceCharacteristics::HeadMounted;
    TrackingType m_TrackingType = TrackingType::RotationAndPosition;

    int ExecutionOrder() const override { return kExecutionOrder; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    void OnEnable() override { ApplyPose(); }
    void Update() override { ApplyPose(); }

    InputDevice Device();

private:
    void ApplyPose();

    InputDeviceFinder finder_;
};

}  // namespace xr
