/*
 * Stores what the driver calls report in one slot per device, later values overwriting earlier
 * ones. The setters do not look at the connected flag and Connect clears nothing, so values set
 * before it stay readable.
 */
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
    // This clears the counts too, which is why both were copied out first: with 2 connects and 1
    // disconnect before, the state ends at 2 and 2, unconnected, its pose back at the default.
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

void DeviceStateTable::SetButton(Device device, xr::InputFeatureUsage<bool> button, bool pressed) {
    states_[Index(device)].buttons[Index(button.usage)] = pressed;
}

void DeviceStateTable::SetAxis(Device device, xr::InputFeatureUsage<float> axis, float value) {
    states_[Index(device)].axes[Index(axis.usage)] = value;
}

void DeviceStateTable::SetStick(Device device, xr::InputFeatureUsage<engine::Vector2> stick,
                                engine::Vector2 value) {
    states_[Index(device)].sticks[Index(stick.usage)] = value;
}

}  // namespace sim
