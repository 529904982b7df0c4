#pragma once
// A session played live in a headset: a scene (the embedded playground by default) whose devices
// are the browser's WebXR headset and controllers, stepped once per XR frame at a fixed frame
// rate with one physics step a frame, as the runner steps a recording. Each frame's input is fed
// to the devices as a recording file gives it back and recorded (SessionRecorder), and the frame
// is traced and its events logged as the runner does, so `tovra-sim run --input` on the
// recording replays the session with the same trace and events, frame for frame.

#include <array>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/ActionPerformer.h"
#include "sim/Bindings.h"
#include "sim/DeviceStateTable.h"
#include "sim/EventLog.h"
#include "sim/LiveMovements.h"
#include "sim/LogRecorder.h"
#include "sim/ReplayTracks.h"
#include "sim/SessionRecorder.h"
#include "sim/TraceSource.h"
#include "sim/TraceWriter.h"
#include "tovra/platform/xr/WebXRDeviceBackend.h"

namespace engine {
class Scene;
}

namespace sim {

// One device's state in an XR frame, as the page reads it from the session.
struct LiveDeviceInput {
    bool connected = false;
    // The viewer pose for the headset; a controller's target ray.
    xr::WebXRDeviceBackend::XRPose pose;
    bool hasGrip = false;
    xr::WebXRDeviceBackend::XRPose grip;
    xr::WebXRDeviceBackend::Gamepad gamepad;
};

struct LiveFrameInput {
    // Headset, left controller, right controller.
    std::array<LiveDeviceInput, kDeviceCount> devices;
};

class LiveSession {
public:
    // A session holds at most this much: beyond it the session goes on, unrecorded.
    static constexpr double kLongestRecording = 3600;

    // The bindings must outlive the session.
    explicit LiveSession(const Bindings& bindings, double rate = 90, std::uint32_t seed = 1);
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Loads the scene and plugs the WebXR devices into it; false with every problem in `errors`.
    bool Start(std::string_view sceneText, const std::string& sceneFile, FileErrors& errors);

    // One XR frame: devices set from `input`, the scene stepped once, the frame traced.
    void Step(const LiveFrameInput& input);
    // Takes the scene down (its last log lines belong to the session). Step does nothing after.
    void End();

    engine::Scene* Scene() const { return scene_.get(); }
    // The scene's WebXR devices (it owns them); only while the session runs.
    xr::WebXRDeviceBackend& Devices() { return *devices_; }
    long long Frames() const { return frame_; }
    double Rate() const { return rate_; }
    double Time() const { return static_cast<double>(frame_) / rate_; }

    // Switches the player's movement at the next frame (recorded as the switch's actions). A
    // click of the left thumbstick asks for the next one.
    void RequestMovement(LiveMovement movement) { requested_ = movement; }
    LiveMovement Movement() const { return movement_; }

    // The world as replay.glb draws it (the same nodes, one frame), for the page to draw; empty,
    // with the reason in `error`, when it cannot be made.
    std::string WorldGlb(std::string& error) const;
    // Every node's pose after the last frame (local to its parent, engine frame), in the order
    // of the world's nodes.
    void NodePoses(std::vector<ReplayPose>& poses) const { tracks_.CurrentPoses(poses); }

    // The player after the last frame, as its trace row gives it.
    const TraceSample& LastSample() const { return sample_; }

    // The recording of the frames so far; empty before the first frame.
    std::string RecordingJson() const;
    // trace.csv and events.jsonl of the frames so far, as a run writes them.
    std::string TraceCsv() const { return trace_.str(); }
    std::string EventsJsonLines() const;

private:
    void ApplyDevice(Device device, const LiveDeviceInput& input, double time);
    void SwitchMovement(LiveMovement movement, double time, bool recording);

    const Bindings& bindings_;
    double rate_;
    std::uint32_t seed_;
    EventLog events_;
    std::optional<LogRecorder> logRecorder_;
    DeviceStateTable unusedDriver_;
    xr::WebXRDeviceBackend* devices_ = nullptr;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<TraceSource> traceSource_;
    std::vector<std::unique_ptr<FrameObserver>> observers_;
    std::ostringstream trace_;
    std::optional<TraceWriter> writer_;
    TraceSample sample_;
    SessionRecorder recorder_;
    std::optional<ActionPerformer> performer_;
    ReplayTracks tracks_;
    LiveMovement movement_ = LiveMovement::Walk;
    std::optional<LiveMovement> requested_;
    bool leftClickWasDown_ = false;
    long long frame_ = 0;
    long long recordedFrames_ = 0;
    bool originSet_ = false;
    bool ended_ = false;
};

}  // namespace sim
