#pragma once
// A DeviceDriver that only keeps the latest state of each device: the fake the tests read
// back, and the driver of a run whose bindings make no devices (the recording is then evaluated
// and checked, but nothing in the scene reads it).

#include <array>

#include "sim/DeviceDriver.h"

namespace sim {

struct DeviceState {
    bool connected = false;
    // Times Connect and Disconnect were called, so tests see edges and not only levels.
    int connects = 0;
    int disconnects = 0;
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{1, 0, 0, 0};
    // By feature usage (Index(usage)).
    std::array<bool, kUsageCount> buttons{};
    std::array<float, kUsageCount> axes{};
    std::array<engine::Vector2, kUsageCount> sticks{};
};

class DeviceStateTable : public DeviceDriver {
public:
    void Connect(Device device) override;
    void Disconnect(Device device) override;
    void SetPose(Device device, engine::Vector3 position, engine::Quaternion rotation) override;
    void SetButton(Device device, xr::InputFeatureUsage<bool> button, bool pressed) override;
    void SetAxis(Device device, xr::InputFeatureUsage<float> axis, float value) override;
    void SetStick(Device device, xr::InputFeatureUsage<engine::Vector2> stick,
                  engine::Vector2 value) override;

    const DeviceState& State(Device device) const { return states_[Index(device)]; }

private:
    std::array<DeviceState, kDeviceCount> states_{};
};

}  // namespace sim
