// A session played live through the WebXR devices, on the embedded playground, and its recording
// replayed by the runner: the replay's trace and events are the live session's, byte for byte.

#include "sim/LiveSession.h"

#include <cmath>

#include <gtest/gtest.h>

#include "SimFixture.h"
#include "sim/EmbeddedDefault.h"
#include "sim/Runner.h"

namespace {

using simtest::ReadFile;
using simtest::TemporaryFolder;
using Button = xr::WebXRDeviceBackend::GamepadButton;

// WebXR's orientation (x, y, z, w) of a turn of `degrees` about up: positive turns left.
std::array<float, 4> Yaw(float degrees) {
    const float half = degrees * 0.5f * 0.017453292f;
    return {0, std::sin(half), 0, std::cos(half)};
}

// A minute's worth of everything a player does with the hardware, compressed: looking round
// while crouching a little, controllers appearing a few frames late, the left one lost and found
// again, the right stick held forward, the trigger squeezed, A pressed, the grip pressed, the
// left stick clicked.
sim::LiveFrameInput FrameAt(int frame) {
    const float t = static_cast<float>(frame) / 90.0f;
    sim::LiveFrameInput input;
    sim::LiveDeviceInput& head = input.devices[0];
    head.connected = true;
    head.pose.position = {0.05f * std::sin(t), 1.62f - 0.1f * std::sin(0.5f * t), -0.02f * t};
    head.pose.orientation = Yaw(20.0f * std::sin(t));
    for (int hand = 1; hand <= 2; ++hand) {
        sim::LiveDeviceInput& controller = input.devices[hand];
        const bool left = hand == 1;
        controller.connected = left ? (frame >= 9 && (frame < 200 || frame >= 221)) : frame >= 4;
        const float side = left ? -1.0f : 1.0f;
        controller.pose.position = {side * 0.25f, 1.2f + 0.05f * std::sin(3 * t), -0.35f};
        controller.pose.orientation = Yaw(side * 10.0f * t);
        controller.hasGrip = true;
        controller.grip.position = {side * 0.26f, 1.18f, -0.33f};
        controller.grip.orientation = {0.38268343f, 0, 0, 0.9238795f};
        std::vector<Button> buttons(7);
        std::vector<float> axes = {NAN, NAN, 0, 0};
        if (!left) {
            if (frame >= 30 && frame < 120) {
                axes[3] = -1.0f;
            }
            buttons[0].value = std::clamp((frame - 130) / 20.0f, 0.0f, 1.0f);
            buttons[0].pressed = buttons[0].value > 0.5f;
            buttons[1].pressed = frame >= 150 && frame < 160;
            buttons[1].value = buttons[1].pressed ? 0.9f : 0.0f;
            buttons[4].touched = frame >= 165;
            buttons[4].pressed = frame >= 170 && frame < 175;
        } else {
            if (frame >= 240) {
                axes[2] = 0.6f;
            }
            // A click of the left stick: the next movement.
            buttons[3].pressed = frame >= 250 && frame < 254;
        }
        controller.gamepad.buttons = buttons;
        controller.gamepad.axes = axes;
    }
    return input;
}

TEST(LiveSession, ItsRecordingReplaysWithTheSameTraceAndEvents) {
    const sim::Bindings& bindings = simtest::RealBindings();
    sim::LiveSession session(bindings);
    sim::FileErrors errors;
    ASSERT_TRUE(session.Start(sim::EmbeddedDefault::PlaygroundScene(),
                              std::string(sim::EmbeddedDefault::kSceneName), errors));
    for (int frame = 1; frame <= 300; ++frame) {
        if (frame == 125) {
            session.RequestMovement(sim::LiveMovement::Teleport);
        }
        session.Step(FrameAt(frame));
    }
    // Switched to teleporting at frame 125 and on to flying by the click.
    EXPECT_EQ(session.Movement(), sim::LiveMovement::Fly);
    session.End();
    EXPECT_EQ(session.Frames(), 300);

    TemporaryFolder folder;
    sim::RunOptions options;
    options.outputFolder = folder.Path() / "replay";
    const sim::RunInputs inputs{std::string(sim::EmbeddedDefault::PlaygroundScene()),
                                std::string(sim::EmbeddedDefault::kSceneName),
                                session.RecordingJson(), "live.json"};
    const sim::RunResult result = sim::Runner(bindings).Run(inputs, options);
    ASSERT_TRUE(result.ok) << result.failure
                           << (result.errors.empty() ? ""
                                                     : result.errors.front().pointer + ": " +
                                                           result.errors.front().message);
    EXPECT_EQ(result.summary.frames, 300);

    // The session did something worth replaying: it walked.
    EXPECT_GT(result.summary.distanceMetres, 1.0);
    EXPECT_EQ(ReadFile(options.outputFolder / "trace.csv"), session.TraceCsv());
    EXPECT_EQ(ReadFile(options.outputFolder / "events.jsonl"), session.EventsJsonLines());
}

TEST(LiveSession, StartsTrackingAtTheStandingHeadAndRecordsOnlyConnectedDevices) {
    const sim::Bindings& bindings = simtest::RealBindings();
    sim::LiveSession session(bindings);
    sim::FileErrors errors;
    ASSERT_TRUE(session.Start(sim::EmbeddedDefault::PlaygroundScene(),
                              std::string(sim::EmbeddedDefault::kSceneName), errors));
    session.Step(FrameAt(1));
    xr::WebXRDeviceBackend& devices = session.Devices();
    using Slot = xr::WebXRDeviceBackend::Slot;
    // The standing head is the tracking origin: it reads at the origin, looking ahead.
    const engine::Vector3 head = devices.DevicePosition(Slot::Headset);
    EXPECT_NEAR(head.y, 0.0f, 1e-6f);
    // WebXR's -z ahead is the engine's +z.
    EXPECT_NEAR(head.z, 0.02f / 90.0f, 1e-7f);
    EXPECT_FALSE(devices.IsSlotConnected(Slot::RightController));
    EXPECT_NE(session.RecordingJson().find("\"head\""), std::string::npos);
    EXPECT_EQ(session.RecordingJson().find("\"right\""), std::string::npos);
}

}  // namespace
