#pragma once
// A recording of headset and controller input: per device, keyframed poses, step values of
// every button and axis and connect/disconnect times, plus timed actions on the scene and the
// duration. RecordingLoader reads it from a file; RecordingPlayer evaluates it frame by frame.
// Times are seconds from the start of the run.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Devices.h"
#include "tovra/platform/engine/Maths.h"

namespace sim {

struct Pose {
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{1, 0, 0, 0};
};

struct PoseKey {
    double time = 0;
    Pose pose;
};

// The place of the first key later than `time` in keys sorted by time.
template <class Key>
std::size_t FirstKeyAfter(const std::vector<Key>& keys, double time) {
    return static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](double t, const Key& key) { return t < key.time; }) -
        keys.begin());
}

// The same, with `next` the place found for an earlier (or the same) time: a player going
// forward frame by frame steps over the few keys since then instead of searching them all,
// and a time before the last one's searches again.
template <class Key>
std::size_t KeysUpTo(const std::vector<Key>& keys, double time, std::size_t& next) {
    if (next > keys.size() || (next > 0 && time < keys[next - 1].time)) {
        next = FirstKeyAfter(keys, time);
        return next;
    }
    while (next < keys.size() && !(time < keys[next].time)) {
        ++next;
    }
    return next;
}

// Position interpolated linearly and rotation by normalised lerp between the two keys around
// a time; the first key holds before it, the last after it. Two keys at the same time make a
// jump: the later one holds from that time on.
struct PoseTrack {
    std::vector<PoseKey> keys;

    bool Empty() const { return keys.empty(); }
    // The pose at `time`; the identity pose at the origin for an empty track.
    Pose Evaluate(double time) const;
    // The same, with `next` carried from one call to the next (see KeysUpTo).
    Pose Evaluate(double time, std::size_t& next) const {
        return At(KeysUpTo(keys, time, next), time);
    }

private:
    // The pose at `time`, with `after` the place of the first key later than it.
    Pose At(std::size_t after, double time) const;
};

template <class T>
struct StepKey {
    double time = 0;
    T value{};
};

// A value that holds from its key until the next key; `before` until the first key. Of keys
// at the same time the last one wins.
template <class T>
struct StepTrack {
    std::vector<StepKey<T>> keys;

    T Evaluate(double time, T before) const {
        const std::size_t after = FirstKeyAfter(keys, time);
        return after == 0 ? before : keys[after - 1].value;
    }
    // The same, with `next` carried from one call to the next (see KeysUpTo).
    T Evaluate(double time, T before, std::size_t& next) const {
        const std::size_t after = KeysUpTo(keys, time, next);
        return after == 0 ? before : keys[after - 1].value;
    }
};

struct DeviceTrack {
    // Whether the recording names the device at all; an unnamed one stays disconnected.
    bool present = false;
    bool connectedAtStart = true;
    PoseTrack poses;
    // By feature usage (Index(usage)); only the usages of each kind have keys.
    std::array<StepTrack<bool>, kUsageCount> buttons;
    std::array<StepTrack<float>, kUsageCount> axes;
    std::array<StepTrack<engine::Vector2>, kUsageCount> sticks;
    // true at a connect event, false at a disconnect event.
    StepTrack<bool> connection;

    bool ConnectedAt(double time) const {
        return present && connection.Evaluate(time, connectedAtStart);
    }
    bool ConnectedAt(double time, std::size_t& next) const {
        return present && connection.Evaluate(time, connectedAtStart, next);
    }
};

enum class ActionKind { SetUnit, Invoke, ConfigureUnit, SetActive, SetEnabled, SetTimeScale };

// A character's unit slots as recordings name them, with the registered base type of the units
// each slot takes.
struct UnitSlotName {
    std::string_view slot;
    std::string_view base;
};
inline constexpr UnitSlotName kUnitSlots[] = {
    {"player", "UnitPlayer"}, {"motion", "UnitMotion"},       {"driver", "UnitDriver"},
    {"facing", "UnitFacing"}, {"animation", "UnitAnimation"},
};

// Something done to the scene at a set time: switch or configure a character's unit, call a
// named operation of a component (a panel button, a toggle), switch an object, a component or a
// unit on or off, or set the time scale.
struct RecordedAction {
    double time = 0;
    ActionKind kind = ActionKind::Invoke;
    // Where the action stands in the file ("/actions/2"), for messages at run time.
    std::string pointer;
    std::string object;
    // SetUnit: the unit slot ("player", "motion", "driver", "facing", "animation") and the
    // unit's settings as a scene file writes a polymorphic setting ({"type": ..., ...}).
    std::string slot;
    nlohmann::json unit;
    // Invoke: the component's registered type name, the operation and its text argument.
    std::string component;
    std::string operation;
    std::string argument;
    // ConfigureUnit: settings applied to the unit already in `slot` (only the keys given), then
    // its named `operation` with `argument`, when one is given.
    nlohmann::json settings;
    // SetActive: the object's own active flag. SetEnabled: the enabled flag of the first
    // component that is a `component`, or of the unit in `slot`.
    bool on = true;
    // SetTimeScale: the scene clock's time scale.
    float scale = 1;
};

std::string_view ActionKindName(ActionKind kind);

struct Recording {
    double duration = 0;
    std::array<DeviceTrack, kDeviceCount> devices;
    // In time order; of actions at the same time, file order.
    std::vector<RecordedAction> actions;

    const DeviceTrack& Track(Device device) const { return devices[Index(device)]; }
    DeviceTrack& Track(Device device) { return devices[Index(device)]; }
};

}  // namespace sim
