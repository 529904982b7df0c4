#pragma once
// The check the recording-loader fuzz target runs on each input, shared with the test that
// replays its corpus. The loader's contract: it never fails without saying why; every error
// names a real place (a line and column inside the text, or a JSON pointer to a value of the
// document); a recording it accepts keeps every time within the duration and in order, every
// value in range, and plays back as finite poses at any time.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Recording.h"
#include "sim/RecordingLoader.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/scenefile/JsonDocumentParser.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace recording_fuzz {

// A component type for invoke actions and a creatable type for setUnit, so that the loader's
// type checks run too.
class Lamp : public engine::Component {};
class Stride : public engine::Reflectable {};

inline void RegisterFuzzTypes(scenefile::TypeRegistry& registry) {
    registry.Register<Lamp>("Lamp");
    registry.Register<Stride>("Stride");
}

inline bool PointsIntoText(std::string_view text, const sim::FileError& error) {
    int lines = 1;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return error.line >= 1 && error.line <= lines && error.column >= 1 &&
           static_cast<std::size_t>(error.column) <= text.size() + 1;
}

inline bool WellFormedPointer(const std::string& pointer) {
    try {
        (void)nlohmann::json::json_pointer(pointer);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

inline std::string CheckErrors(std::string_view text, const sim::FileErrors& errors) {
    std::vector<scenefile::LoadError> ignored;
    const std::optional<nlohmann::json> document =
        scenefile::JsonDocumentParser::Parse(text, "fuzz.json", ignored);
    for (const sim::FileError& error : errors) {
        if (error.file != "fuzz.json" || error.message.empty()) {
            return "an error without its file or a message: " + error.ToString();
        }
        if (!WellFormedPointer(error.pointer)) {
            return "an error with a malformed pointer: " + error.ToString();
        }
        if (error.line != 0 || error.column != 0) {
            if (!PointsIntoText(text, error)) {
                return "an error placed outside the text: " + error.ToString();
            }
        } else if (!document) {
            return "an error without a place in a text that does not parse: " + error.ToString();
        } else if (!document->contains(nlohmann::json::json_pointer(error.pointer))) {
            return "an error whose pointer names no value of the document: " + error.ToString();
        }
    }
    return {};
}

template <class Key>
std::string CheckTimes(const std::vector<Key>& keys, double duration, const char* what) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!(keys[i].time >= 0 && keys[i].time <= duration) ||
            (i > 0 && keys[i].time < keys[i - 1].time)) {
            return std::string(what) + " key " + std::to_string(i) + " is out of time order";
        }
    }
    return {};
}

inline bool Finite(const sim::Pose& pose) {
    return std::isfinite(pose.position.x) && std::isfinite(pose.position.y) &&
           std::isfinite(pose.position.z) && std::abs(glm::length(pose.rotation) - 1.0f) < 1e-3f;
}

inline std::string CheckTrack(const sim::DeviceTrack& track, double duration) {
    std::string problem = CheckTimes(track.poses.keys, duration, "pose");
    for (std::size_t i = 0; problem.empty() && i < track.poses.keys.size(); ++i) {
        const double time = track.poses.keys[i].time;
        const double next = i + 1 < track.poses.keys.size() ? track.poses.keys[i + 1].time : time;
        for (double at : {time, (time + next) / 2, time + (next - time) / 1024}) {
            if (!Finite(track.poses.Evaluate(at))) {
                problem = "the pose at " + std::to_string(at) + " s is not finite";
            }
        }
    }
    for (const auto& axis : track.axes) {
        for (const auto& key : axis.keys) {
            if (!(key.value >= 0 && key.value <= 1)) {
                return "an axis value outside 0 to 1";
            }
        }
        problem = problem.empty() ? CheckTimes(axis.keys, duration, "axis") : problem;
    }
    for (const auto& stick : track.sticks) {
        for (const auto& key : stick.keys) {
            if (!(std::abs(key.value.x) <= 1 && std::abs(key.value.y) <= 1)) {
                return "a stick value outside -1 to 1";
            }
        }
        problem = problem.empty() ? CheckTimes(stick.keys, duration, "stick") : problem;
    }
    for (const auto& button : track.buttons) {
        problem = problem.empty() ? CheckTimes(button.keys, duration, "button") : problem;
    }
    return problem.empty() ? CheckTimes(track.connection.keys, duration, "connection") : problem;
}

inline std::string CheckRecording(const sim::Recording& recording) {
    if (!(recording.duration > 0 && recording.duration <= sim::RecordingLoader::kMaximumDuration)) {
        return "a duration out of range was accepted";
    }
    for (const sim::DeviceTrack& track : recording.devices) {
        if (std::string problem = CheckTrack(track, recording.duration); !problem.empty()) {
            return problem;
        }
    }
    return CheckTimes(recording.actions, recording.duration, "action");
}

// What went wrong, empty when every part of the contract held.
inline std::string CheckRecordingText(const scenefile::TypeRegistry& registry,
                                      std::string_view text) {
    sim::FileErrors errors;
    const std::optional<sim::Recording> recording =
        sim::RecordingLoader(&registry).Load(text, "fuzz.json", errors);
    if (recording) {
        return errors.empty() ? CheckRecording(*recording) : "a recording came with errors";
    }
    if (errors.empty()) {
        return "refused without an error";
    }
    return CheckErrors(text, errors);
}

}  // namespace recording_fuzz
