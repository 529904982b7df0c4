#pragma once
// Plays a recording into the simulated devices: each frame, before the scene steps, the runner
// calls Advance with the frame's time; the player connects and disconnects devices as the
// recording says, sets the pose, buttons and axes of every connected device, and hands the
// actions that fell due to an ActionSink. A value that is not finite is never set on a device
// (one warning per device says so).

#include <array>
#include <cstddef>
#include <limits>

#include "sim/DeviceDriver.h"
#include "sim/Recording.h"

namespace sim {

class EventLog;

class ActionSink {
public:
    virtual ~ActionSink() = default;
    virtual void Perform(const RecordedAction& action) = 0;
};

class RecordingPlayer {
public:
    // The recording, driver, sink and log must outlive the player; sink and log may be null.
    RecordingPlayer(const Recording& recording, DeviceDriver& driver, ActionSink* actions = nullptr,
                    EventLog* events = nullptr);

    // Times must not go back. Actions at or before `time` not yet performed are performed now,
    // after the devices are set.
    void Advance(double time);

private:
    void DriveDevice(Device device, const DeviceTrack& track, double time);
    void Refuse(Device device, const char* what, double time);

    const Recording& recording_;
    DeviceDriver& driver_;
    ActionSink* actions_;
    EventLog* events_;
    // A button's, axis's or stick's value at the last frame and the time of its next key: until
    // then a frame sets the value it has without looking at the track.
    struct UsagePlace {
        // Where the track stood (see KeysUpTo).
        std::size_t next = 0;
        // Minus infinity until the value is found; infinity after the last key.
        double changes = -std::numeric_limits<double>::infinity();
        bool button = false;
        float axis = 0;
        engine::Vector2 stick{0.0f, 0.0f};
    };
    // Where each of a device's tracks stood at the last frame's time (see KeysUpTo).
    struct TrackPlaces {
        std::size_t connection = 0;
        std::size_t pose = 0;
        // By feature usage: a usage has keys of one kind only.
        std::array<UsagePlace, kUsageCount> usages{};
    };

    template <class T>
    static const T& Follow(const StepTrack<T>& track, T before, double time, UsagePlace& place,
                           T& value);

    std::array<TrackPlaces, kDeviceCount> places_{};
    std::array<bool, kDeviceCount> connected_{};
    std::array<bool, kDeviceCount> refused_{};
    std::size_t nextAction_ = 0;
    double lastTime_ = -std::numeric_limits<double>::infinity();
};

}  // namespace sim
