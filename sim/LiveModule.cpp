// The live WebXR page's WebAssembly module: a LiveSession on the embedded playground, driven by
// the page's glue (web/src/live/) through these C functions. Each XR frame the glue writes the
// headset's and controllers' state into the input buffer (layout below), calls
// tovra_live_step, plays the impulses tovra_live_impulses lists and draws the world.
//
// Input buffer: kDeviceCount blocks of kInputStride floats, headset then left then right:
//   0 connected (0/1) | 1-3 pose position | 4-7 pose orientation x y z w (viewer / target ray)
//   8 has grip (0/1) | 9-11 grip position | 12-15 grip orientation
//   16 button count | 17.. per button: value, pressed, touched (kMaxButtons)
//   then axis count | the axes (kMaxAxes)

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "sim/Bindings.h"
#include "sim/EmbeddedDefault.h"
#include "sim/LiveSession.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

constexpr std::size_t kMaxButtons = 8;
constexpr std::size_t kMaxAxes = 4;
constexpr std::size_t kButtonsAt = 17;
constexpr std::size_t kAxesAt = kButtonsAt + 1 + 3 * kMaxButtons;
constexpr std::size_t kInputStride = kAxesAt + kMaxAxes;

struct Module {
    sim::Bindings bindings;
    std::unique_ptr<sim::LiveSession> session;
    float input[sim::kDeviceCount * kInputStride] = {};
    // Count, then slot, channel, amplitude, duration (seconds) per impulse.
    std::vector<float> impulses{0};
    float player[16] = {};
    std::vector<sim::ReplayPose> poses;
    std::vector<float> poseValues;
    std::string world;
    std::string text;
    std::string error;
};

Module& TheModule() {
    static Module module;
    return module;
}

xr::WebXRDeviceBackend::XRPose PoseAt(const float* values) {
    xr::WebXRDeviceBackend::XRPose pose;
    for (int i = 0; i < 3; ++i) {
        pose.position[i] = values[i];
    }
    for (int i = 0; i < 4; ++i) {
        pose.orientation[i] = values[3 + i];
    }
    return pose;
}

std::size_t Count(float value, std::size_t most) {
    return value >= 1 ? std::min(static_cast<std::size_t>(value), most) : 0;
}

sim::LiveDeviceInput DeviceAt(const float* block) {
    sim::LiveDeviceInput device;
    device.connected = block[0] != 0;
    device.pose = PoseAt(block + 1);
    device.hasGrip = block[8] != 0;
    device.grip = PoseAt(block + 9);
    const std::size_t buttons = Count(block[16], kMaxButtons);
    for (std::size_t i = 0; i < buttons; ++i) {
        const float* button = block + kButtonsAt + 3 * i;
        device.gamepad.buttons.push_back({button[0], button[1] != 0, button[2] != 0});
    }
    const std::size_t axes = Count(block[kAxesAt - 1], kMaxAxes);
    device.gamepad.axes.assign(block + kAxesAt, block + kAxesAt + axes);
    return device;
}

}  // namespace

extern "C" {

// Starts a session on the embedded playground at `rate` frames a second; 0 on failure, with
// the reason from tovra_live_error.
EMSCRIPTEN_KEEPALIVE int tovra_live_start(double rate, unsigned seed) {
    Module& module = TheModule();
    if (module.bindings.loadScene == nullptr) {
        module.bindings = sim::DefaultBindings();
        module.bindings.registerTypes(scenefile::TypeRegistry::Global());
    }
    module.session.reset();
    module.session = std::make_unique<sim::LiveSession>(module.bindings, rate, seed);
    sim::FileErrors errors;
    if (!module.session->Start(sim::EmbeddedDefault::PlaygroundScene(),
                               std::string(sim::EmbeddedDefault::kSceneName), errors)) {
        module.error = errors.empty() ? "the scene could not be loaded"
                                      : errors.front().pointer + ": " + errors.front().message;
        module.session.reset();
        return 0;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* tovra_live_error() {
    return TheModule().error.c_str();
}

EMSCRIPTEN_KEEPALIVE float* tovra_live_input() {
    return TheModule().input;
}

EMSCRIPTEN_KEEPALIVE int tovra_live_input_stride() {
    return static_cast<int>(kInputStride);
}

// One XR frame from the input buffer.
EMSCRIPTEN_KEEPALIVE void tovra_live_step() {
    Module& module = TheModule();
    if (!module.session || module.session->Scene() == nullptr) {
        return;
    }
    sim::LiveFrameInput frame;
    for (std::size_t i = 0; i < sim::kDeviceCount; ++i) {
        frame.devices[i] = DeviceAt(module.input + i * kInputStride);
    }
    module.session->Step(frame);
}

// The impulses of the last steps: a count, then slot (0 headset, 1 left, 2 right), channel,
// amplitude (0..1) and duration in seconds for each. Taking them empties the queue.
EMSCRIPTEN_KEEPALIVE const float* tovra_live_impulses() {
    Module& module = TheModule();
    module.impulses.assign(1, 0.0f);
    if (module.session && module.session->Scene() != nullptr) {
        for (const auto& impulse : module.session->Devices().TakeImpulses()) {
            module.impulses.insert(module.impulses.end(), {static_cast<float>(impulse.slot),
                                                           static_cast<float>(impulse.channel),
                                                           impulse.amplitude, impulse.duration});
        }
    }
    module.impulses[0] = static_cast<float>((module.impulses.size() - 1) / 4);
    return module.impulses.data();
}

// The player after the last frame, in the engine's frame: root position (3), feet height,
// grounded (0/1), head position (3), simulated seconds, then the height of the tracking origin
// above the local floor (the standing head's, from the session's first frame), the left and the
// right hand's positions (3 each).
EMSCRIPTEN_KEEPALIVE const float* tovra_live_player() {
    Module& module = TheModule();
    if (module.session) {
        const sim::TraceSample& sample = module.session->LastSample();
        const float values[16] = {sample.rootPosition.x,
                                  sample.rootPosition.y,
                                  sample.rootPosition.z,
                                  sample.feetHeight,
                                  sample.grounded ? 1.0f : 0.0f,
                                  sample.headPosition.x,
                                  sample.headPosition.y,
                                  sample.headPosition.z,
                                  static_cast<float>(module.session->Time()),
                                  module.session->Scene() != nullptr
                                      ? module.session->Devices().TrackingOrigin().y
                                      : module.player[9],
                                  sample.leftHandPosition.x,
                                  sample.leftHandPosition.y,
                                  sample.leftHandPosition.z,
                                  sample.rightHandPosition.x,
                                  sample.rightHandPosition.y,
                                  sample.rightHandPosition.z};
        std::copy(values, values + 16, module.player);
    }
    return module.player;
}

EMSCRIPTEN_KEEPALIVE int tovra_live_frames() {
    Module& module = TheModule();
    return module.session ? static_cast<int>(module.session->Frames()) : 0;
}

// The world's nodes as a glTF binary (replay.glb's nodes, shapes and roles), made anew; its
// size from tovra_live_world_size. Empty when it could not be made, with the reason from
// tovra_live_error.
EMSCRIPTEN_KEEPALIVE const char* tovra_live_world() {
    Module& module = TheModule();
    module.world.clear();
    if (module.session && module.session->Scene() != nullptr) {
        module.world = module.session->WorldGlb(module.error);
    }
    return module.world.data();
}

EMSCRIPTEN_KEEPALIVE int tovra_live_world_size() {
    return static_cast<int>(TheModule().world.size());
}

// Every world node's pose after the last frame, in the glTF's node order, 11 floats each in
// the engine's frame, local to the node's parent: position, rotation x y z w, scale, and the
// capsule's stretch (its morph weight); the count from tovra_live_pose_count. Valid until the
// next call.
EMSCRIPTEN_KEEPALIVE const float* tovra_live_poses() {
    Module& module = TheModule();
    module.poseValues.clear();
    if (module.session && module.session->Scene() != nullptr) {
        module.session->NodePoses(module.poses);
        for (const sim::ReplayPose& pose : module.poses) {
            module.poseValues.insert(
                module.poseValues.end(),
                {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                 pose.rotation.y, pose.rotation.z, pose.rotation.w, pose.scale.x, pose.scale.y,
                 pose.scale.z, pose.stretch});
        }
    }
    return module.poseValues.data();
}

EMSCRIPTEN_KEEPALIVE int tovra_live_pose_count() {
    return static_cast<int>(TheModule().poseValues.size() / 11);
}

// Asks for a movement (0 walk, 1 teleport, 2 fly) from the next frame on.
EMSCRIPTEN_KEEPALIVE void tovra_live_request_movement(int movement) {
    Module& module = TheModule();
    if (module.session && movement >= 0 && movement < sim::kLiveMovementCount) {
        module.session->RequestMovement(static_cast<sim::LiveMovement>(movement));
    }
}

EMSCRIPTEN_KEEPALIVE int tovra_live_movement() {
    Module& module = TheModule();
    return module.session ? static_cast<int>(module.session->Movement()) : 0;
}

// Takes the scene down: the session's last log lines join its events.
EMSCRIPTEN_KEEPALIVE void tovra_live_end() {
    Module& module = TheModule();
    if (module.session) {
        module.session->End();
    }
}

// The session so far as a recording file, trace.csv and events.jsonl. The text stays valid
// until the next of these calls.
EMSCRIPTEN_KEEPALIVE const char* tovra_live_recording() {
    Module& module = TheModule();
    module.text = module.session ? module.session->RecordingJson() : std::string();
    return module.text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tovra_live_trace() {
    Module& module = TheModule();
    module.text = module.session ? module.session->TraceCsv() : std::string();
    return module.text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tovra_live_events() {
    Module& module = TheModule();
    module.text = module.session ? module.session->EventsJsonLines() : std::string();
    return module.text.c_str();
}

}  // extern "C"

// The module stays alive after main for the page to call in.
int main() {
    return 0;
}
