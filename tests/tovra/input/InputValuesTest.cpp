/*
 * Drives the axis and joystick input values against simulated controllers and checks the numbers
 * they return. A value looks up its devices on a read that finds none kept, returns zero for that
 * read, and reports the device from the next read on. The tests therefore read twice before
 * expecting a number, and they also cover a chosen hand, a missing device, a device that leaves
 * and an axis outside the enum.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/tovra/input/InputTestSupport.h"
#include "tovra/input/InputValueXRAxis.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/platform/characters/InputPropertyFloat.h"
#include "tovra/platform/characters/InputPropertyVector2.h"

namespace tovra {
namespace {

// Inside namespace tovra the name testing means tovra::testing, where the fixture lives, and not
// GoogleTest's own namespace.
class InputValuesTest : public testing::InputFixture {};

TEST_F(InputValuesTest, CreateWrapsADefaultValueWhoseFirstReadOnlyFetches) {
    xr::SimulatedDevice& device = ConnectRight();
    device.Set(xr::CommonUsages::primary2DAxis, engine::Vector2(0.5f, -0.25f));

    characters::InputPropertyFloat axis = Started(InputValueXRAxis::Create());
    auto* axisValue = dynamic_cast<InputValueXRAxis*>(axis.Source());
    ASSERT_NE(axisValue, nullptr);
    EXPECT_EQ(axisValue->controller, WhichController::Right);
    EXPECT_EQ(axisValue->input, XRAxis::JoystickX);
    // The same call gives 0 and then 0.5 with no change to the device: the first read only fetches
    // it.
    EXPECT_EQ(axis.Read(), 0.0f);
    EXPECT_EQ(axis.Read(), 0.5f);

    characters::InputPropertyVector2 stick = Started(InputValueXRControllerJoystick::Create());
    auto* stickValue = dynamic_cast<InputValueXRControllerJoystick*>(stick.Source());
    ASSERT_NE(stickValue, nullptr);
    EXPECT_EQ(stickValue->controller, WhichController::Right);
    EXPECT_EQ(stick.Read(), engine::Vector2(0.0f));
    EXPECT_EQ(stick.Read(), engine::Vector2(0.5f, -0.25f));
}

TEST_F(InputValuesTest, AxesReadTheChosenHandWithoutDeadZoneOrClamp) {
    xr::SimulatedDevice& right = ConnectRight();
    xr::SimulatedDevice& left = ConnectLeft();
    // Values this small would turn to zero under a dead zone, and the grip of 1.5 below would come
    // back as 1 under a clamp.
    right.Set(xr::CommonUsages::primary2DAxis, engine::Vector2(1e-4f, -2e-5f));
    right.Set(xr::CommonUsages::trigger, 0.75f);
    left.Set(xr::CommonUsages::primary2DAxis, engine::Vector2(-0.3f, 0.9f));
    left.Set(xr::CommonUsages::grip, 1.5f);  // passed on as reported, not clamped

    struct Case {
        WhichController controller;
        XRAxis input;
        float expected;
    };
    // The right grip is never set on its device, so its case expects 0.
    const std::vector<Case> cases = {
        {WhichController::Right, XRAxis::JoystickX, 1e-4f},
        {WhichController::Right, XRAxis::JoystickY, -2e-5f},
        {WhichController::Right, XRAxis::Trigger, 0.75f},
        {WhichController::Right, XRAxis::Grip, 0.0f},
        {WhichController::Left, XRAxis::JoystickX, -0.3f},
        {WhichController::Left, XRAxis::JoystickY, 0.9f},
        {WhichController::Left, XRAxis::Grip, 1.5f},
    };
    for (const Case& test : cases) {
        // A new value for each case has no device kept yet, so the discarded read is needed every
        // time.
        InputValueXRAxis value;
        value.controller = test.controller;
        value.input = test.input;
        value.OnStartup(context);
        value.Read();
        EXPECT_EQ(value.Read(), test.expected)
            << engine::EnumName(test.controller) << " " << engine::EnumName(test.input);
    }

    InputValueXRControllerJoystick stick;
    stick.OnStartup(context);
    stick.Read();
    EXPECT_EQ(stick.Read(), engine::Vector2(1e-4f, -2e-5f));
    stick.controller = WhichController::Left;  // the right device is kept: no refresh
    EXPECT_EQ(stick.Read(), engine::Vector2(1e-4f, -2e-5f));
}

TEST_F(InputValuesTest, WithoutADeviceEveryReadFetchesAgainAndGivesZero) {
    InputValueXRAxis axis;
    axis.input = XRAxis::Trigger;
    axis.OnStartup(context);
    InputValueXRControllerJoystick stick;
    stick.OnStartup(context);
    // Repeated reads show that an empty lookup is not remembered as a final answer.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(axis.Read(), 0.0f);
        EXPECT_EQ(stick.Read(), engine::Vector2(0.0f));
    }
    xr::SimulatedDevice& device = ConnectRight();
    device.Set(xr::CommonUsages::trigger, 0.5f);
    device.Set(xr::CommonUsages::primary2DAxis, engine::Vector2(0.0f, 1.0f));
    // The controller is there now, but this read is the one that finds it, so it still gives zero.
    EXPECT_EQ(axis.Read(), 0.0f);
    EXPECT_EQ(stick.Read(), engine::Vector2(0.0f));
    EXPECT_EQ(axis.Read(), 0.5f);
    EXPECT_EQ(stick.Read(), engine::Vector2(0.0f, 1.0f));

    Registry().Disconnect(device);
    EXPECT_EQ(axis.Read(), 0.0f);
    EXPECT_EQ(stick.Read(), engine::Vector2(0.0f));
    ASSERT_EQ(axis.inputDevices.size(), 1u);  // kept, though gone

    InputValueXRAxis outside;
    // 7 matches none of the axes. The second read below has a device with its grip at 1, so the
    // zero comes from the axis choice and not from a missing device.
    outside.input = static_cast<XRAxis>(7);
    outside.OnStartup(context);
    ConnectRight().Set(xr::CommonUsages::grip, 1.0f);
    outside.Read();
    EXPECT_EQ(outside.Read(), 0.0f);
}

}  // namespace
}  // namespace tovra
