#pragma once
// Records a session played live, frame by frame, as a recording file (sim/RECORDING.md) that
// `tovra-sim run --input` replays: a pose key every frame for each connected device, a key for
// every change of a button, axis or stick, connect and disconnect events. Every value is kept as
// the file will give it back (Canonical...), and the live session feeds the devices those values,
// so the replay sees exactly what the session saw.

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Devices.h"
#include "tovra/platform/engine/Maths.h"

namespace sim {

class SessionRecorder {
public:
    // The number a recording file gives back for `value` as this recorder writes it.
    static float CanonicalFloat(float value);
    // The rotation a recording file gives back for `rotation` written as Euler degrees, and those
    // degrees.
    static engine::Quaternion CanonicalRotation(engine::Quaternion rotation,
                                                engine::Vector3& degrees);

    // Connection changes at `time`. A device connected at the first frame is connected at start.
    void Connected(Device device, double time, bool firstFrame);
    void Disconnected(Device device, double time);
    // Canonical values only (as the functions above give them).
    void Pose(Device device, double time, engine::Vector3 position, engine::Vector3 degrees);
    void Button(Device device, xr::FeatureUsage usage, double time, bool value);
    void Axis(Device device, xr::FeatureUsage usage, double time, float value);
    void Stick(Device device, xr::FeatureUsage usage, double time, engine::Vector2 value);

    // Entries of the recording's "actions", each with its "time".
    void Actions(const nlohmann::json& actions);

    // The recording so far, ending at `duration` (above 0).
    std::string Json(double duration) const;

private:
    struct PoseKey {
        double time;
        engine::Vector3 position;
        engine::Vector3 degrees;
    };
    struct ConnectionKey {
        double time;
        bool connected;
    };
    template <class T>
    struct StepKeys {
        std::vector<std::pair<double, T>> keys;
        // A new key only where the value changes; before the first key a track reads `T{}`.
        void Add(double time, T value) {
            const T last = keys.empty() ? T{} : keys.back().second;
            if (!(value == last)) {
                keys.emplace_back(time, value);
            }
        }
    };
    struct Track {
        bool present = false;
        bool connectedAtStart = false;
        std::vector<PoseKey> poses;
        std::vector<ConnectionKey> connection;
        std::array<StepKeys<bool>, kUsageCount> buttons;
        std::array<StepKeys<float>, kUsageCount> axes;
        std::array<StepKeys<engine::Vector2>, kUsageCount> sticks;
    };

    void WriteTrack(std::string& out, const Track& track) const;

    std::array<Track, kDeviceCount> tracks_;
    std::vector<nlohmann::json> actions_;
};

}  // namespace sim
