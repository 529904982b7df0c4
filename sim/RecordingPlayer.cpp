#include "sim/RecordingPlayer.h"

#include "sim/EventLog.h"

namespace sim {

RecordingPlayer::RecordingPlayer(const Recording& recording, DeviceDriver& driver,
                                 ActionSink* actions, EventLog* events)
    : recording_(recording), driver_(driver), actions_(actions), events_(events) {}

void RecordingPlayer::Advance(double time) {
    for (std::size_t i = 0; i < kDeviceCount; ++i) {
        DriveDevice(static_cast<Device>(i), recording_.devices[i], time);
    }
    while (nextAction_ < recording_.actions.size() &&
           recording_.actions[nextAction_].time <= time) {
        const RecordedAction& action = recording_.actions[nextAction_++];
        if (actions_ != nullptr) {
            actions_->Perform(action);
        }
    }
}

void RecordingPlayer::DriveDevice(Device device, const DeviceTrack& track, double time) {
    const bool connected = track.ConnectedAt(time);
    bool& wasConnected = connected_[Index(device)];
    if (connected != wasConnected) {
        wasConnected = connected;
        if (connected) {
            driver_.Connect(device);
        } else {
            driver_.Disconnect(device);
        }
        if (events_ != nullptr) {
            events_->Record(DeviceEvent{device, connected});
        }
    }
    if (!connected) {
        return;
    }
    // Values are set every frame, not only on change, so a device that reconnects starts
    // from the recorded state and a driver never holds a stale value.
    if (!track.poses.Empty()) {
        const Pose pose = track.poses.Evaluate(time);
        driver_.SetPose(device, pose.position, pose.rotation);
    }
    if (device == Device::Head) {
        return;
    }
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        driver_.SetButton(device, static_cast<Button>(i), track.buttons[i].Evaluate(time, false));
    }
    for (std::size_t i = 0; i < kAxisCount; ++i) {
        driver_.SetAxis(device, static_cast<Axis>(i), track.axes[i].Evaluate(time, 0.0f));
    }
    for (std::size_t i = 0; i < kStickCount; ++i) {
        driver_.SetStick(device, static_cast<Stick>(i),
                         track.sticks[i].Evaluate(time, engine::Vector2(0, 0)));
    }
}

}  // namespace sim
