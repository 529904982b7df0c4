#include "sim/DeviceStateTable.h"

namespace sim {

void DeviceStateTable::Connect(Device device) {
    DeviceState& state = states_[Index(device)];
    state.connected = true;
    ++state.connects;
}

void DeviceStateTable::Disconnect(Device device) {
    DeviceState& state = states_[Index(device)];
    // A device that goes away reads false and 0 from then on, as a real one does.
    const int connects = state.connects;
    const int disconnects = state.disconnects + 1;
    state = DeviceState{};
    state.connects = connects;
    state.disconnects = disconnects;
}

void DeviceStateTable::SetPose(Device device, engine::Vector3 position,
                               engine::Quaternion rotation) {
    DeviceState& state = states_[Index(device)];
    state.position = position;
    state.rotation = rotation;
}

void DeviceStateTable::SetButton(Device device, Button button, bool pressed) {
    states_[Index(device)].buttons[Index(button)] = pressed;
}

void DeviceStateTable::SetAxis(Device device, Axis axis, float value) {
    states_[Index(device)].axes[Index(axis)] = value;
}

void DeviceStateTable::SetStick(Device device, Stick stick, engine::Vector2 value) {
    states_[Index(device)].sticks[Index(stick)] = value;
}

}  // namespace sim
