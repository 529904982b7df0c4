/*
 * Replays a recording frame by frame: Advance first brings the devices to their state at the given
 * time, then hands over the actions that have fallen due. For each device, DriveDevice settles the
 * connection, then the pose, then the inputs, and stops early when the device is not connected.
 * Input values come through Follow, which keeps the last value together with the time it holds
 * until. A value that is not finite goes to Refuse instead of the driver.
 */
#include "sim/RecordingPlayer.h"

#include "sim/EventLog.h"

#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "tovra/platform/engine/Log.h"

namespace sim {

namespace {

bool Finite(const Pose& pose) {
    return std::isfinite(pose.position.x) && std::isfinite(pose.position.y) &&
           std::isfinite(pose.position.z) && std::isfinite(pose.rotation.x) &&
           std::isfinite(pose.rotation.y) && std::isfinite(pose.rotation.z) &&
           std::isfinite(pose.rotation.w);
}

}  // namespace

RecordingPlayer::RecordingPlayer(const Recording& recording, DeviceDriver& driver,
                                 ActionSink* actions, EventLog* events)
    : recording_(recording), driver_(driver), actions_(actions), events_(events) {}

void RecordingPlayer::Advance(double time) {
    // The test is a negated >= so that NaN, for which every comparison is false, also takes this
    // path.
    if (!(time >= lastTime_)) {
        // Back in time (which callers do not do), or not a time: every value is looked up again.
        for (TrackPlaces& places : places_) {
            for (UsagePlace& usage : places.usages) {
                // Minus infinity makes the next Follow evaluate the track. The action index is not
                // rewound, so actions already performed do not run again.
                usage.changes = -std::numeric_limits<double>::infinity();
            }
        }
    }
    lastTime_ = time;
    for (std::size_t i = 0; i < kDeviceCount; ++i) {
        DriveDevice(static_cast<Device>(i), recording_.devices[i], time);
    }
    // The loop stops at the first action not yet due, so it relies on the list being in time
    // order. With actions at 1.00 and 1.01, a step from 0.99 to 1.02 performs both, in list order.
    while (nextAction_ < recording_.actions.size() &&
           recording_.actions[nextAction_].time <= time) {
        const RecordedAction& action = recording_.actions[nextAction_++];
        if (actions_ != nullptr) {
            actions_->Perform(action);
        }
    }
}

// A value that is not finite never reaches a device; it keeps what it had, and the first such
// value of each device is logged.
void RecordingPlayer::Refuse(Device device, const char* what, double time) {
    // The exchange sets the flag and returns its old value, so only a device's first refusal gets
    // past here, whether pose, axis or stick.
    if (std::exchange(refused_[Index(device)], true)) {
        return;
    }
    engine::Log::Warning(fmt::format(
        "Recording: the {1} device's {0} at {2} s is not finite and was not set; the device "
        "keeps its last value",
        what, DeviceName(device), time));
}

// With keys at 1.0 and 2.0, a frame at 1.2 stores the first key's value and sets changes to 2.0. A
// frame at 1.9 returns the stored value; one at exactly 2.0 evaluates again. The result refers to
// the caller's stored value, not to a temporary.
template <class T>
const T& RecordingPlayer::Follow(const StepTrack<T>& track, T before, double time,
                                 UsagePlace& place, T& value) {
    if (!(time < place.changes)) {
        value = track.Evaluate(time, before, place.next);
        place.changes = place.next < track.keys.size() ? track.keys[place.next].time
                                                       : std::numeric_limits<double>::infinity();
    }
    return value;
}

void RecordingPlayer::DriveDevice(Device device, const DeviceTrack& track, double time) {
    TrackPlaces& places = places_[Index(device)];
    const bool connected = track.ConnectedAt(time, places.connection);
    bool& wasConnected = connected_[Index(device)];
    // The flags start out false, so a device connected from the start gets its Connect on the
    // first frame, and one that starts disconnected gets no Disconnect.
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
        const Pose pose = track.poses.Evaluate(time, places.pose);
        if (Finite(pose)) {
            driver_.SetPose(device, pose.position, pose.rotation);
        } else {
            Refuse(device, "pose", time);
        }
    }
    if (device == Device::Head) {
        return;
    }
    for (std::size_t i = 0; i < kUsageCount; ++i) {
        const auto usage = static_cast<xr::FeatureUsage>(i);
        UsagePlace& place = places.usages[i];
        switch (xr::FeatureTypeOf(usage)) {
            case xr::FeatureType::Bool:
                driver_.SetButton(device, {usage},
                                  Follow(track.buttons[i], false, time, place, place.button));
                break;
            case xr::FeatureType::Float: {
                const float value = Follow(track.axes[i], 0.0f, time, place, place.axis);
                if (std::isfinite(value)) {
                    driver_.SetAxis(device, {usage}, value);
                } else {
                    // The refused value stays stored in its place, so it is refused again each
                    // frame until the next key replaces it.
                    Refuse(device, "axis value", time);
                }
                break;
            }
            case xr::FeatureType::Vector2: {
                const engine::Vector2 value =
                    Follow(track.sticks[i], engine::Vector2(0, 0), time, place, place.stick);
                if (std::isfinite(value.x) && std::isfinite(value.y)) {
                    driver_.SetStick(device, {usage}, value);
                } else {
                    Refuse(device, "stick value", time);
                }
                break;
            }
            default:
                // The pose is set above, from the pose track.
                break;
        }
    }
}

}  // namespace sim
