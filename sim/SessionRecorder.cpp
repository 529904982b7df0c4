/*
 * Collects a live session in memory, one track per device, and turns it into the JSON text of a
 * recording. The calls for connections, poses and inputs add keys to the device's track, and Json
 * later walks the tracks in device order and writes those that were ever connected. Connection and
 * pose keys come out in the order of the calls, as nothing here sorts them. The two Canonical
 * functions pass values through the same number text, so a caller can work live with what a reader
 * of the file gets back.
 */
#include "sim/SessionRecorder.h"

#include <cstdlib>
#include <iterator>

#include <fmt/format.h>

namespace sim {

namespace {

// Numbers are written in their shortest round-trip form; a file reader parses them as doubles.
std::string Number(float value) {
    // The float overload matters: 0.1f is written as 0.1, while the same value widened to double
    // first would come out as 0.10000000149011612. Values must be finite, because JSON has no
    // number for nan or inf.
    return fmt::format("{}", value);
}

std::string Number(double value) {
    return fmt::format("{}", value);
}

// Declared without a body, so a key type that has no specialization below fails to link instead of
// being written in some default form.
template <class T>
std::string ValueText(T value);
template <>
std::string ValueText(bool value) {
    return value ? "true" : "false";
}
template <>
std::string ValueText(float value) {
    return Number(value);
}
template <>
std::string ValueText(engine::Vector2 value) {
    return fmt::format("[{}, {}]", Number(value.x), Number(value.y));
}

// Appends `, "name": [keys]` for a step track with keys, the first one without the comma.
template <class Keys>
void AppendInput(std::string& out, bool& first, xr::FeatureUsage usage, const Keys& keys) {
    // An empty track leaves first as it was, so the next track with keys still goes without the
    // comma.
    if (keys.keys.empty()) {
        return;
    }
    fmt::format_to(std::back_inserter(out), "{}\n        \"{}\": [", first ? "" : ",",
                   InputName(usage));
    first = false;
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
        fmt::format_to(std::back_inserter(out), "{}{{\"time\": {}, \"value\": {}}}",
                       i == 0 ? "" : ", ", Number(keys.keys[i].first),
                       ValueText(keys.keys[i].second));
    }
    out += "]";
}

}  // namespace

// Takes the reader's route, from text to double to float, rather than parsing straight to float,
// so that both round in the same way.
float SessionRecorder::CanonicalFloat(float value) {
    return static_cast<float>(std::strtod(Number(value).c_str(), nullptr));
}

// The result is rebuilt from the rounded angles and can differ slightly from the rotation passed
// in. Using it live, and giving the same degrees to Pose, keeps the live rotation in step with the
// recorded one.
engine::Quaternion SessionRecorder::CanonicalRotation(engine::Quaternion rotation,
                                                      engine::Vector3& degrees) {
    const engine::Vector3 euler = engine::maths::EulerAngles(rotation);
    degrees =
        engine::Vector3(CanonicalFloat(euler.x), CanonicalFloat(euler.y), CanonicalFloat(euler.z));
    return engine::maths::Euler(degrees);
}

// A first connection on the first frame sets only the flag and adds no event; any other connection
// adds one. A device there from the start that drops at 2 s and returns at 3 s gets
// connectedAtStart true, a disconnect at 2 and a connect at 3.
void SessionRecorder::Connected(Device device, double time, bool firstFrame) {
    Track& track = tracks_[Index(device)];
    if (!track.present) {
        track.present = true;
        track.connectedAtStart = firstFrame;
        if (firstFrame) {
            return;
        }
    }
    track.connection.push_back({time, true});
}

// The track stays present, so a device that has left is still written with all its keys.
void SessionRecorder::Disconnected(Device device, double time) {
    tracks_[Index(device)].connection.push_back({time, false});
}

void SessionRecorder::Pose(Device device, double time, engine::Vector3 position,
                           engine::Vector3 degrees) {
    tracks_[Index(device)].poses.push_back({time, position, degrees});
}

// The method called must fit the type of the usage: WriteTrack picks buttons, axes or sticks by
// FeatureTypeOf, so a key put in another of these arrays is not written.
void SessionRecorder::Button(Device device, xr::FeatureUsage usage, double time, bool value) {
    tracks_[Index(device)].buttons[Index(usage)].Add(time, value);
}

void SessionRecorder::Axis(Device device, xr::FeatureUsage usage, double time, float value) {
    tracks_[Index(device)].axes[Index(usage)].Add(time, value);
}

void SessionRecorder::Stick(Device device, xr::FeatureUsage usage, double time,
                            engine::Vector2 value) {
    tracks_[Index(device)].sticks[Index(usage)].Add(time, value);
}

// Adds to what earlier calls gave, keeping the order.
void SessionRecorder::Actions(const nlohmann::json& actions) {
    for (const nlohmann::json& action : actions) {
        actions_.push_back(action);
    }
}

// The text opens with a // line, so its reader has to accept comments in JSON. Doubled braces in
// the format strings come out as single ones.
std::string SessionRecorder::Json(double duration) const {
    std::string out = fmt::format(
        "// Recorded live by the Tovra WebXR page; replay with tovra-sim run --input FILE\n"
        "{{\n  \"duration\": {},\n  \"devices\": {{",
        Number(duration));
    bool firstDevice = true;
    for (std::size_t i = 0; i < kDeviceCount; ++i) {
        // Keys given for a device that never connected are left out with it.
        if (!tracks_[i].present) {
            continue;
        }
        fmt::format_to(std::back_inserter(out), "{}\n    \"{}\": {{", firstDevice ? "" : ",",
                       DeviceName(static_cast<Device>(i)));
        firstDevice = false;
        WriteTrack(out, tracks_[i]);
        out += "\n    }";
    }
    out += "\n  }";
    if (!actions_.empty()) {
        out += ",\n  \"actions\": [";
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            fmt::format_to(std::back_inserter(out), "{}\n    {}", i == 0 ? "" : ",",
                           actions_[i].dump());
        }
        out += "\n  ]";
    }
    out += "\n}\n";
    return out;
}

// The events and poses arrays are written even when empty, while inputs appears only if some usage
// has keys.
void SessionRecorder::WriteTrack(std::string& out, const Track& track) const {
    fmt::format_to(std::back_inserter(out), "\n      \"connectedAtStart\": {},",
                   track.connectedAtStart ? "true" : "false");
    out += "\n      \"events\": [";
    for (std::size_t i = 0; i < track.connection.size(); ++i) {
        fmt::format_to(std::back_inserter(out), "{}{{\"time\": {}, \"event\": \"{}\"}}",
                       i == 0 ? "" : ", ", Number(track.connection[i].time),
                       track.connection[i].connected ? "connect" : "disconnect");
    }
    out += "],\n      \"poses\": [";
    for (std::size_t i = 0; i < track.poses.size(); ++i) {
        const PoseKey& key = track.poses[i];
        fmt::format_to(std::back_inserter(out),
                       "{}\n        {{\"time\": {}, \"position\": [{}, {}, {}], \"rotation\": "
                       "[{}, {}, {}]}}",
                       i == 0 ? "" : ",", Number(key.time), Number(key.position.x),
                       Number(key.position.y), Number(key.position.z), Number(key.degrees.x),
                       Number(key.degrees.y), Number(key.degrees.z));
    }
    out += "]";
    // Gathered apart from out, so that the inputs key can be dropped when nothing was added. The
    // flag first is shared by all three kinds of track, which keeps the commas right across them.
    std::string inputs;
    bool first = true;
    for (std::size_t i = 0; i < kUsageCount; ++i) {
        const auto usage = static_cast<xr::FeatureUsage>(i);
        switch (xr::FeatureTypeOf(usage)) {
            case xr::FeatureType::Bool:
                AppendInput(inputs, first, usage, track.buttons[i]);
                break;
            case xr::FeatureType::Float:
                AppendInput(inputs, first, usage, track.axes[i]);
                break;
            case xr::FeatureType::Vector2:
                AppendInput(inputs, first, usage, track.sticks[i]);
                break;
            default:
                break;
        }
    }
    if (!inputs.empty()) {
        fmt::format_to(std::back_inserter(out), ",\n      \"inputs\": {{{}\n      }}", inputs);
    }
}

}  // namespace sim
