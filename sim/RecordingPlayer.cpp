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
    for (std::size_t i = 0; i < kUsageCount; ++i) {
        const auto usage = static_cast<xr::FeatureUsage>(i);
        switch (xr::FeatureTypeOf(usage)) {
            case xr::FeatureType::Bool:
                driver_.SetButton(device, {usage}, track.buttons[i].Evaluate(time, false));
                break;
            case xr::FeatureType::Float:
                driver_.SetAxis(device, {usage}, track.axes[i].Evaluate(time, 0.0f));
                break;
            case xr::FeatureType::Vector2:
                driver_.SetStick(device, {usage},
                                 track.sticks[i].Evaluate(time, engine::Vector2(0, 0)));
                break;
            default:
                // The pose is set above, from the pose track.
                break;
        }
    }
}

}  // namespace sim
