#pragma once
// What the recording player drives: the simulated headset and controllers. The XR layer's
// simulated device registry implements it for real runs; DeviceStateTable keeps the values for
// tests. Calls come once a frame, before the scene steps.

#include "sim/Devices.h"
#include "tovra/platform/engine/Maths.h"

namespace sim {

class DeviceDriver {
public:
    virtual ~DeviceDriver() = default;

    virtual void Connect(Device device) = 0;
    virtual void Disconnect(Device device) = 0;
    virtual void SetPose(Device device, engine::Vector3 position, engine::Quaternion rotation) = 0;
    virtual void SetButton(Device device, xr::InputFeatureUsage<bool> button, bool pressed) = 0;
    virtual void SetAxis(Device device, xr::InputFeatureUsage<float> axis, float value) = 0;
    virtual void SetStick(Device device, xr::InputFeatureUsage<engine::Vector2> stick,
                          engine::Vector2 value) = 0;
};

}  // namespace sim
