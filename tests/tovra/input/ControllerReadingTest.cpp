/*
 * Checks how controller state is read through device handles: which feature each button or axis
 * value reads, what happens to the output for values outside the enums, which devices belong to a
 * hand, and what a device reads once it is gone. The tests set controls on a simulated device,
 * list the hand's handles with FetchDevices and then read through the handle. The two sides meet
 * only in the registry, so a device has to be connected before the list is fetched.
 */
#include "tovra/input/ControllerReading.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/tovra/input/InputTestSupport.h"

namespace tovra {
namespace {

using testing::InputFixture;
namespace reading = controller_reading;

class ControllerReadingTest : public InputFixture {};

TEST_F(ControllerReadingTest, EachButtonReadsItsOwnFeatureOnly) {
    // Serves twice, as the list of features to hold and as the list of buttons to read, so every
    // button is read against every held feature: 9 x 9 = 81 reads.
    const std::vector<std::pair<XRButtons, xr::InputFeatureUsage<bool>>> table = {
        {XRButtons::GripButton, xr::CommonUsages::gripButton},
        {XRButtons::TriggerButton, xr::CommonUsages::triggerButton},
        {XRButtons::PrimaryButton, xr::CommonUsages::primaryButton},
        {XRButtons::SecondaryButton, xr::CommonUsages::secondaryButton},
        {XRButtons::Menu, xr::CommonUsages::menuButton},
        {XRButtons::ThumbstickClick, xr::CommonUsages::primary2DAxisClick},
        {XRButtons::JoystickTouch, xr::CommonUsages::primary2DAxisTouch},
        {XRButtons::PrimaryButtonTouch, xr::CommonUsages::primaryTouch},
        {XRButtons::SecondaryButtonTouch, xr::CommonUsages::secondaryTouch},
    };
    xr::SimulatedDevice& simulated = ConnectRight();
    std::vector<xr::InputDevice> devices;
    reading::FetchDevices(&scene, WhichController::Right, devices);
    ASSERT_EQ(devices.size(), 1u);
    for (const auto& [held, usage] : table) {
        // Lets go of the feature held in the round before. Without this the second round would
        // have both the grip and the trigger button down, and the grip would read true where false
        // is expected.
        simulated.ResetControls();
        simulated.Set(usage, true);
        for (const auto& [button, unused] : table) {
            // Starts at the opposite of the expected answer, so a read that returns true without
            // writing is caught. With the grip held, the read of GripButton starts at false and
            // has to become true, while the read of Menu starts at true and has to become false.
            bool pressed = !(button == held);
            EXPECT_TRUE(reading::ReadButton(devices.front(), button, pressed));
            EXPECT_EQ(pressed, button == held)
                << engine::EnumName(button) << " with " << engine::EnumName(held) << " held";
        }
    }
}

TEST_F(ControllerReadingTest, AxesReadTheStickComponentsAndTheFloats) {
    xr::SimulatedDevice& simulated = ConnectRight();
    // Each control gets a different value, so a swapped component or axis shows. All of them are
    // exact in binary, which lets the test compare floats with plain equality.
    simulated.Set(xr::CommonUsages::primary2DAxis, engine::Vector2(0.25f, -0.75f));
    simulated.Set(xr::CommonUsages::trigger, 0.5f);
    simulated.Set(xr::CommonUsages::grip, 0.125f);
    std::vector<xr::InputDevice> devices;
    reading::FetchDevices(&scene, WhichController::Right, devices);
    ASSERT_EQ(devices.size(), 1u);

    const std::vector<std::pair<XRAxis, float>> table = {
        {XRAxis::JoystickX, 0.25f},
        {XRAxis::JoystickY, -0.75f},
        {XRAxis::Trigger, 0.5f},
        {XRAxis::Grip, 0.125f},
    };
    for (const auto& [axis, expected] : table) {
        // None of the expected values is 9, so an output left unwritten fails the comparison
        // below.
        float value = 9.0f;
        EXPECT_TRUE(reading::ReadAxis(devices.front(), axis, value));
        EXPECT_EQ(value, expected) << engine::EnumName(axis);
    }
    EXPECT_EQ(reading::ReadJoystick(devices.front()), engine::Vector2(0.25f, -0.75f));
}

TEST_F(ControllerReadingTest, ValuesOutsideTheEnumsReadNothingAndKeepTheState) {
    xr::SimulatedDevice& simulated = ConnectRight();
    simulated.Set(xr::CommonUsages::gripButton, true);
    std::vector<xr::InputDevice> devices;
    reading::FetchDevices(&scene, WhichController::Right, devices);
    ASSERT_EQ(devices.size(), 1u);

    // The output is tried once as true and once as false: a reader that cleared it on failure
    // would pass the second check but not this one, and a reader that set it would do the reverse.
    bool pressed = true;
    EXPECT_FALSE(reading::ReadButton(devices.front(), static_cast<XRButtons>(9), pressed));
    EXPECT_TRUE(pressed);
    pressed = false;
    EXPECT_FALSE(reading::ReadButton(devices.front(), static_cast<XRButtons>(-1), pressed));
    EXPECT_FALSE(pressed);
    float value = 0.75f;
    EXPECT_FALSE(reading::ReadAxis(devices.front(), static_cast<XRAxis>(4), value));
    EXPECT_EQ(value, 0.75f);
}

TEST_F(ControllerReadingTest, AHandListsEveryDeviceOfItsSideInConnectionOrder) {
    // A tracker with the side flag alone matches as well: only the side is asked for.
    xr::SimulatedDevice& tracker =
        Registry().Connect("Right Tracker", xr::InputDeviceCharacteristics::Right);
    xr::SimulatedDevice& right = ConnectRight();
    xr::SimulatedDevice& left = ConnectLeft();
    Registry().Connect("Headset", xr::InputDeviceCharacteristics::HeadMounted);

    std::vector<xr::InputDevice> devices;
    // Four devices are connected, and the left controller and the headset have to be filtered out.
    // The tracker was connected before the right controller, so it comes first.
    reading::FetchDevices(&scene, WhichController::Right, devices);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].Id(), tracker.Id());
    EXPECT_EQ(devices[1].Id(), right.Id());

    // The list still holds the two right devices here. A size of 1 afterwards shows that a fetch
    // replaces the contents; appending would give 3.
    reading::FetchDevices(&scene, WhichController::Left, devices);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].Id(), left.Id());

    // Neither hand: nothing is asked, so the list is left as it was.
    reading::FetchDevices(&scene, static_cast<WhichController>(2), devices);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].Id(), left.Id());
}

TEST_F(ControllerReadingTest, ADeviceThatWentAwayReadsReleasedAndCentred) {
    xr::SimulatedDevice& simulated = ConnectRight();
    simulated.Set(xr::CommonUsages::triggerButton, true);
    simulated.Set(xr::CommonUsages::primary2DAxis, engine::Vector2(1.0f, 1.0f));
    simulated.Set(xr::CommonUsages::grip, 1.0f);
    std::vector<xr::InputDevice> devices;
    reading::FetchDevices(&scene, WhichController::Right, devices);
    ASSERT_EQ(devices.size(), 1u);
    // The handle was listed while the device was still connected, and the reads below go through
    // that old handle.
    Registry().Disconnect(simulated);

    bool pressed = true;
    // The read still reports success and writes false. That differs from a value outside the enum,
    // which returns false and leaves the output alone, so a caller sees a held button being let
    // go.
    EXPECT_TRUE(reading::ReadButton(devices.front(), XRButtons::TriggerButton, pressed));
    EXPECT_FALSE(pressed);
    // Starts at 1, the value the grip had before the device left, so the 0 expected below must
    // have been written by the read.
    float value = 1.0f;
    reading::ReadAxis(devices.front(), XRAxis::Grip, value);
    EXPECT_EQ(value, 0.0f);
    value = 1.0f;
    reading::ReadAxis(devices.front(), XRAxis::JoystickY, value);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(reading::ReadJoystick(devices.front()), engine::Vector2(0.0f));
}

}  // namespace
}  // namespace tovra
