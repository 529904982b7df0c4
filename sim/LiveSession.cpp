/*
 * Runs a live session: Start builds the scene with its WebXR devices, each Step feeds one frame of
 * input through them and steps the scene, and End takes it all down. Input goes to the devices
 * first, is read back, rounded to what a recording can hold, written to the devices again and
 * recorded, so the scene and a replay work from the same numbers. Movement switches go through the
 * recording loader and the action performer for the same reason. The trace, events and recording
 * are members apart from the scene, so they can still be read after End.
 */
#include "sim/LiveSession.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "sim/PathTraceSource.h"
#include "sim/RecordingLoader.h"
#include "sim/ReplayGltfWriter.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/xr/InputDevices.h"

namespace sim {

namespace {

using Slot = xr::WebXRDeviceBackend::Slot;

Slot SlotOf(Device device) {
    switch (device) {
        case Device::Head:
            return Slot::Headset;
        case Device::LeftHand:
            return Slot::LeftController;
        case Device::RightHand:
            return Slot::RightController;
    }
    return Slot::Headset;
}

// The inverse of SlotOf, needed because haptic impulses arrive by slot while events name the
// device. A new device has to be added to both.
Device DeviceOf(Slot slot) {
    switch (slot) {
        case Slot::Headset:
            return Device::Head;
        case Slot::LeftController:
            return Device::LeftHand;
        case Slot::RightController:
            return Device::RightHand;
    }
    return Device::Head;
}

}  // namespace

LiveSession::LiveSession(const Bindings& bindings, double rate, std::uint32_t seed)
    : bindings_(bindings), rate_(rate), seed_(seed) {}

// End does nothing the second time, so a session already ended by its owner can be destroyed as
// usual.
LiveSession::~LiveSession() {
    End();
}

bool LiveSession::Start(std::string_view sceneText, const std::string& sceneFile,
                        FileErrors& errors) {
    // Listening starts before the scene exists, so log lines written while it is made and loaded
    // become events too.
    logRecorder_.emplace(events_);
    scene_ = std::make_unique<engine::Scene>();
    // As the runner makes a scene: seeded generator, fixed step of one frame.
    scene_->GetRandom().Seed(seed_);
    const float frameDelta = static_cast<float>(1.0 / rate_);
    scene_->GetClock().SetFixedDeltaTime(frameDelta);
    // The maximum must not fall below the frame step, or a slow rate would have its frames cut
    // short. At 90 frames a second 1/3 s wins; at 4 the frame lasts 0.25 s and the limit becomes
    // 0.5 s.
    scene_->GetClock().SetMaximumDeltaTime(std::max(1.0f / 3.0f, 2 * frameDelta));
    // The devices exist before the scene loads, as a run's do.
    auto devices = std::make_unique<xr::WebXRDeviceBackend>();
    // Taken before the move below hands the backend to the scene; this pointer is good only while
    // the scene lives, and End clears it.
    devices_ = devices.get();
    devices_->impulseSent = [this](const xr::WebXRDeviceBackend::Impulse& impulse) {
        events_.Record(HapticEvent{DeviceOf(impulse.slot), impulse.amplitude, impulse.duration});
    };
    xr::InputDevices::Of(*scene_).SetBackend(std::move(devices));

    if (!bindings_.loadScene) {
        errors.push_back(
            FileError{sceneFile, "", "cannot be loaded: this build has no scene loader"});
        return false;
    }
    errors = bindings_.loadScene(sceneText, sceneFile, *scene_);
    if (!errors.empty()) {
        return false;
    }
    RunContext context{*scene_, events_, unusedDriver_, nullptr, {}};
    if (bindings_.bindScene) {
        bindings_.bindScene(context);
    }
    traceSource_ = std::move(context.traceSource);
    observers_ = std::move(context.observers);
    // The binding may have supplied its own trace source; only without one are the configured
    // paths looked up. A path that isn't found is a warning, not a failed start.
    if (!traceSource_) {
        auto byPath = std::make_unique<PathTraceSource>(bindings_.tracePaths);
        std::vector<std::string> missing;
        byPath->Resolve(*scene_, missing);
        for (const std::string& path : missing) {
            engine::Log::Warning(
                fmt::format("Trace: no object \"{}\" in the scene; its columns read 0", path));
        }
        traceSource_ = std::move(byPath);
    }
    writer_.emplace(trace_);
    performer_.emplace(
        *scene_, scenefile::TypeRegistry::Global(), events_,
        UnitActions{bindings_.setUnit, bindings_.configureUnit, bindings_.enableUnit});
    if (bindings_.describeReplay) {
        bindings_.describeReplay(*scene_, tracks_);
    }
    // Sampled here, before the first frame, so the world can be drawn as soon as Start returns.
    // Step takes no further samples.
    tracks_.Start(1);
    tracks_.Sample();
    return true;
}

void LiveSession::Step(const LiveFrameInput& input) {
    if (!scene_ || ended_) {
        return;
    }
    // Frames count from 1, so at 90 a second the first is stamped 1/90 s, not 0. Time is the count
    // divided by the rate, not a running sum, so rounding errors don't build up over a long
    // session.
    ++frame_;
    const double time = Time();
    // Set before the devices, since connections, haptics and log lines from here on take this
    // frame's stamp.
    events_.SetStamp(static_cast<float>(time), static_cast<int>(frame_));
    // The XR origin expects the head's tracking space to start at the standing head: the first
    // headset pose (on the local floor) sets its height.
    const LiveDeviceInput& headset = input.devices[Index(Device::Head)];
    // Done once, at the first frame with a headset, and before its pose is applied. A height that
    // isn't finite counts as 0 and is not tried again.
    if (!originSet_ && headset.connected) {
        const float standing = headset.pose.position[1];
        devices_->SetTrackingOrigin(engine::Vector3(0, std::isfinite(standing) ? standing : 0, 0));
        originSet_ = true;
    }
    for (std::size_t i = 0; i < kDeviceCount; ++i) {
        ApplyDevice(static_cast<Device>(i), input.devices[i], time);
    }
    // The limit itself is still recorded: at 90 frames a second, frame 324000 falls on 3600 s and
    // is the last one kept.
    const bool recording = time <= kLongestRecording;
    const bool leftClickDown =
        devices_->Button(Slot::LeftController, xr::FeatureUsage::Primary2DAxisClick);
    // Only the change from up to down counts, so holding the stick in doesn't cycle on every
    // frame. A click replaces a movement requested since the last frame.
    if (leftClickDown && !leftClickWasDown_) {
        requested_ = LiveMovements::Next(movement_);
    }
    leftClickWasDown_ = leftClickDown;
    if (requested_) {
        SwitchMovement(*requested_, time, recording);
        // Cleared even if the switch failed, so a bad action list is reported once and not at
        // every frame.
        requested_.reset();
    }
    if (recording) {
        recordedFrames_ = frame_;
    }
    const float frameDelta = static_cast<float>(1.0 / rate_);
    scene_->Step(frameDelta);
    for (const auto& observer : observers_) {
        observer->AfterFrame(*scene_);
    }
    // Sampled after the step and the observers, so the row shows the frame's result, not its
    // input.
    traceSource_->Sample(*scene_, frameDelta, sample_);
    writer_->WriteRow(static_cast<float>(time), static_cast<int>(frame_), sample_);
}

// Brings one device up to date in a fixed order: connection, pose, then the controllers' buttons
// and axes. The rounded values are written to the devices even past the recording limit, so play
// feels the same before and after it; only the recorder calls stop.
void LiveSession::ApplyDevice(Device device, const LiveDeviceInput& input, double time) {
    const Slot slot = SlotOf(device);
    const bool recording = time <= kLongestRecording;
    // Compared with the backend's own state, so a connection or its loss is recorded and logged
    // once, when it changes.
    if (input.connected != devices_->IsSlotConnected(slot)) {
        if (input.connected) {
            devices_->Connect(slot);
            if (recording) {
                recorder_.Connected(device, time, frame_ == 1);
            }
        } else {
            devices_->Disconnect(slot);
            if (recording) {
                recorder_.Disconnected(device, time);
            }
        }
        events_.Record(DeviceEvent{device, input.connected});
    }
    if (!input.connected) {
        return;
    }
    if (device == Device::Head) {
        devices_->SetHeadsetPose(input.pose);
    } else {
        // A null grip tells the backend that this frame has only the target ray.
        devices_->SetControllerPose(slot, input.hasGrip ? &input.grip : nullptr, input.pose);
        devices_->SetGamepad(slot, input.gamepad);
    }
    // The devices read what the recording will give back, so a replay sees the same values.
    const engine::Vector3 raw = devices_->DevicePosition(slot);
    const engine::Vector3 position(SessionRecorder::CanonicalFloat(raw.x),
                                   SessionRecorder::CanonicalFloat(raw.y),
                                   SessionRecorder::CanonicalFloat(raw.z));
    engine::Vector3 degrees;
    const engine::Quaternion rotation =
        SessionRecorder::CanonicalRotation(devices_->DeviceRotation(slot), degrees);
    devices_->SetDevicePose(slot, position, rotation);
    if (recording) {
        recorder_.Pose(device, time, position, degrees);
    }
    if (device == Device::Head) {
        return;
    }
    // Buttons are exact as they are; axes and sticks are rounded and written back before the scene
    // can read them. Usages of other types are left alone.
    for (std::size_t i = 0; i < kUsageCount; ++i) {
        const auto usage = static_cast<xr::FeatureUsage>(i);
        switch (xr::FeatureTypeOf(usage)) {
            case xr::FeatureType::Bool:
                if (recording) {
                    recorder_.Button(device, usage, time, devices_->Button(slot, usage));
                }
                break;
            case xr::FeatureType::Float: {
                const float value = SessionRecorder::CanonicalFloat(devices_->Axis(slot, usage));
                devices_->SetFeature(slot, usage, value);
                if (recording) {
                    recorder_.Axis(device, usage, time, value);
                }
                break;
            }
            case xr::FeatureType::Vector2: {
                const engine::Vector2 raw2 = devices_->Stick(slot, usage);
                const engine::Vector2 value(SessionRecorder::CanonicalFloat(raw2.x),
                                            SessionRecorder::CanonicalFloat(raw2.y));
                devices_->SetFeature(slot, usage, value);
                if (recording) {
                    recorder_.Stick(device, usage, time, value);
                }
                break;
            }
            default:
                break;
        }
    }
}

// Performed as a replay performs them: after the frame's devices are set, before it steps.
void LiveSession::SwitchMovement(LiveMovement movement, double time, bool recording) {
    // A copy, as the list is shared by every switch and this one adds its own time.
    nlohmann::json actions = LiveMovements::Actions(movement);
    for (nlohmann::json& action : actions) {
        action["time"] = time;
    }
    FileErrors errors;
    // A document of just these actions, whose duration is their own time, goes through the loader
    // a recording file uses, so both are checked and read alike.
    const std::optional<Recording> parsed =
        RecordingLoader(&scenefile::TypeRegistry::Global())
            .LoadDocument({{"duration", time}, {"actions", actions}}, "live movement", errors);
    // Nothing has been performed yet at this point, so the player keeps the old movement and the
    // recording gets no trace of the attempt.
    if (!parsed) {
        for (const FileError& error : errors) {
            engine::Log::Error(fmt::format("Live movement {}: {}: {}",
                                           LiveMovements::Name(movement), error.pointer,
                                           error.message));
        }
        return;
    }
    for (const RecordedAction& action : parsed->actions) {
        performer_->Perform(action);
    }
    movement_ = movement;
    if (recording) {
        recorder_.Actions(actions);
    }
}

std::string LiveSession::WorldGlb(std::string& error) const {
    return ReplayGltfWriter::Write(tracks_, rate_, "Tovra live", error);
}

void LiveSession::End() {
    if (ended_) {
        return;
    }
    // What refers to the scene is dropped before it. The devices go with the scene, so their
    // pointer is cleared, and the log recorder goes last to catch the lines the scene writes as it
    // is destroyed.
    ended_ = true;
    // As the runner: the trace source goes before the scene, whose last lines are logged.
    traceSource_.reset();
    observers_.clear();
    performer_.reset();
    scene_.reset();
    devices_ = nullptr;
    logRecorder_.reset();
}

std::string LiveSession::RecordingJson() const {
    if (recordedFrames_ == 0) {
        return std::string();
    }
    // The length comes from the recorded frames, not all frames: 450 of them at 90 a second give 5
    // s, and past the limit it stops growing.
    return recorder_.Json(static_cast<double>(recordedFrames_) / rate_);
}

std::string LiveSession::EventsJsonLines() const {
    std::string lines;
    events_.AppendJsonLines(lines);
    return lines;
}

}  // namespace sim
