// The WebXR devices: poses turned from WebXR's right-handed frame into the engine's, the
// xr-standard gamepad read as the XR layer's features, connections and haptic impulses.

#include "tovra/platform/xr/WebXRDeviceBackend.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tovra/platform/xr/InputDevice.h"

namespace {

using xr::FeatureUsage;
using xr::WebXRDeviceBackend;
using Slot = WebXRDeviceBackend::Slot;

TEST(WebXRDeviceBackend, TurnsWebXRPosesIntoTheEngineFrame) {
    WebXRDeviceBackend devices;
    devices.Connect(Slot::Headset);
    devices.SetTrackingOrigin(engine::Vector3(0, 1.6f, 0));
    // Half a metre ahead in WebXR is -z; a quarter turn to the left is +90 about y there.
    const float half = std::sqrt(0.5f);
    devices.SetHeadsetPose({{0.1f, 1.7f, -0.5f}, {0, half, 0, half}});
    const engine::Vector3 position = devices.DevicePosition(Slot::Headset);
    EXPECT_NEAR(position.x, 0.1f, 1e-6f);
    EXPECT_NEAR(position.y, 0.1f, 1e-6f);
    EXPECT_NEAR(position.z, 0.5f, 1e-6f);
    // The engine's positive yaw turns forward to the right, so the head now faces -x.
    const engine::Vector3 forward = devices.DeviceRotation(Slot::Headset) * engine::maths::kForward;
    EXPECT_NEAR(forward.x, -1.0f, 1e-6f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-6f);
}

TEST(WebXRDeviceBackend, ControllersTakeTheGripPositionAndTheTargetRayOrientation) {
    WebXRDeviceBackend devices;
    devices.Connect(Slot::RightController);
    const WebXRDeviceBackend::XRPose grip{{0.3f, 1.2f, -0.3f}, {0.38268343f, 0, 0, 0.9238795f}};
    const WebXRDeviceBackend::XRPose ray{{0.31f, 1.25f, -0.4f}, {0, 0, 0, 1}};
    devices.SetControllerPose(Slot::RightController, &grip, ray);
    EXPECT_NEAR(devices.DevicePosition(Slot::RightController).z, 0.3f, 1e-6f);
    EXPECT_EQ(devices.DeviceRotation(Slot::RightController), engine::maths::Identity());

    // Without a grip space the ray stands in; a non-finite pose is dropped.
    devices.SetControllerPose(Slot::RightController, nullptr, ray);
    EXPECT_NEAR(devices.DevicePosition(Slot::RightController).z, 0.4f, 1e-6f);
    devices.SetControllerPose(Slot::RightController, nullptr, {{NAN, 0, 0}, {0, 0, 0, 1}});
    EXPECT_NEAR(devices.DevicePosition(Slot::RightController).z, 0.4f, 1e-6f);
}

TEST(WebXRDeviceBackend, ReadsTheStandardGamepadMapping) {
    WebXRDeviceBackend devices;
    devices.Connect(Slot::LeftController);
    WebXRDeviceBackend::Gamepad gamepad;
    gamepad.buttons.resize(7);
    gamepad.buttons[0] = {0.75f, true, true};  // trigger
    gamepad.buttons[1] = {2.0f, false, true};  // squeeze, out of range
    gamepad.buttons[3] = {0, false, true};     // thumbstick touched
    gamepad.buttons[4] = {1, true, true};      // X
    gamepad.buttons[5] = {0, false, true};     // Y touched
    gamepad.axes = {NAN, NAN, 0.5f, -0.25f};   // no touchpad; stick right and forward
    devices.SetGamepad(Slot::LeftController, gamepad);

    struct ButtonCase {
        FeatureUsage usage;
        bool expected;
    };
    const ButtonCase buttons[] = {
        {FeatureUsage::TriggerButton, true},       {FeatureUsage::GripButton, false},
        {FeatureUsage::Primary2DAxisClick, false}, {FeatureUsage::Primary2DAxisTouch, true},
        {FeatureUsage::PrimaryButton, true},       {FeatureUsage::PrimaryTouch, true},
        {FeatureUsage::SecondaryButton, false},    {FeatureUsage::SecondaryTouch, true},
        {FeatureUsage::MenuButton, false},
    };
    for (const ButtonCase& c : buttons) {
        EXPECT_EQ(devices.Button(Slot::LeftController, c.usage), c.expected)
            << xr::DescribeEnum(c.usage).NameOf(static_cast<int>(c.usage));
    }
    EXPECT_EQ(devices.Axis(Slot::LeftController, FeatureUsage::Trigger), 0.75f);
    EXPECT_EQ(devices.Axis(Slot::LeftController, FeatureUsage::Grip), 1.0f);
    EXPECT_EQ(devices.Stick(Slot::LeftController, FeatureUsage::Primary2DAxis),
              engine::Vector2(0.5f, 0.25f));

    // A gamepad with only a touchpad steers with it; missing buttons read released.
    devices.SetGamepad(Slot::LeftController, {{}, {0.1f, 0.2f}});
    EXPECT_EQ(devices.Stick(Slot::LeftController, FeatureUsage::Primary2DAxis),
              engine::Vector2(0.1f, -0.2f));
    EXPECT_FALSE(devices.Button(Slot::LeftController, FeatureUsage::TriggerButton));
}

TEST(WebXRDeviceBackend, ConnectionsGiveNewDevicesListedInTheOrderTheyCame) {
    WebXRDeviceBackend devices;
    devices.Connect(Slot::RightController);
    devices.Connect(Slot::Headset);
    std::vector<xr::InputDevice> list;
    devices.AppendDevices(xr::InputDeviceCharacteristics::None, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name(), "Right Controller");
    EXPECT_EQ(list[1].Name(), "Headset");
    const xr::InputDevice right = list[0];

    devices.Disconnect(Slot::RightController);
    EXPECT_FALSE(right.IsValid());
    devices.Connect(Slot::RightController);
    // The new right controller is another device, listed last; the old handle stays gone.
    EXPECT_FALSE(right.IsValid());
    list.clear();
    devices.AppendDevices(xr::InputDeviceCharacteristics::Controller, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].IsValid());
    bool trigger = true;
    EXPECT_TRUE(list[0].TryGetFeatureValue(xr::CommonUsages::triggerButton, trigger));
    EXPECT_FALSE(trigger);
}

TEST(WebXRDeviceBackend, QueuesHapticImpulsesForControllersOnly) {
    WebXRDeviceBackend devices;
    devices.Connect(Slot::Headset);
    devices.Connect(Slot::LeftController);
    std::vector<WebXRDeviceBackend::Impulse> sent;
    devices.impulseSent = [&sent](const WebXRDeviceBackend::Impulse& impulse) {
        sent.push_back(impulse);
    };
    std::vector<xr::InputDevice> list;
    devices.AppendDevices(xr::InputDeviceCharacteristics::None, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].SendHapticImpulse(0, 1.0f, 0.1f));
    EXPECT_TRUE(list[1].SendHapticImpulse(0, 1.5f, 0.25f));
    EXPECT_TRUE(list[1].SendHapticImpulse(0, NAN, 0.25f));
    // Every accepted impulse is told as sent; only playable ones are queued, clamped.
    EXPECT_EQ(sent.size(), 2u);
    const std::vector<WebXRDeviceBackend::Impulse> queued = devices.TakeImpulses();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].slot, Slot::LeftController);
    EXPECT_EQ(queued[0].amplitude, 1.0f);
    EXPECT_EQ(queued[0].duration, 0.25f);
    EXPECT_TRUE(devices.TakeImpulses().empty());
}

}  // namespace
