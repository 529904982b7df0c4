#pragma once
// A DeviceDriver that only keeps the latest state of each device: the fake the tests read
// back, and the driver of a run in a build without the XR layer (the recording is then
// evaluated and checked, but nothing in the scene reads it).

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
    std::array<bool, kButtonCount> buttons{};
    std::array<float, kAxisCount> axes{};
    std::array<engine::Vector2, kStickCount> sticks{};
};

class DeviceStateTable : public DeviceDriver {
public:
    void Connect(Device device) override;
    void Disconnect(Device device) override;
    void SetPose(Device device, engine::Vector3 position, engine::Quaternion rotation) override;
    void SetButton(Device device, Button button, bool pressed) override;
    void SetAxis(Device device, Axis axis, float value) override;
    void SetStick(Device device, Stick stick, engine::Vector2 value) override;

    const DeviceState& State(Device device) const { return states_[Index(device)]; }

private:
    std::array<DeviceState, kDeviceCount> states_{};
};

}  // namespace sim
