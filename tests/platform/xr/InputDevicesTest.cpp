/*
 * Tests how input devices are listed by their flags, read, sent haptic impulses and swapped with
 * their backend. Each test writes on the registry side, through SimulatedDevice, and reads back
 * through InputDevice handles taken from a list call. Handles are kept across disconnects and
 * backend changes on purpose, to pin down when they stop and start answering. Devices belong to
 * one scene, and the fixture's scene is the one used unless a test makes another.
 */
#include <string>
#include <vector>

#include "tests/platform/xr/XRTestSupport.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace xr {
namespace {

using testing::kHeadset;
using testing::kLeftController;
using testing::kRightController;
using C = InputDeviceCharacteristics;

// Reduces a query to names in the order the devices came back, so that one comparison checks both
// which devices match and how they are sorted.
std::vector<std::string> Names(InputDevices& devices, C wanted) {
    std::vector<InputDevice> list;
    devices.GetDevicesWithCharacteristics(wanted, list);
    std::vector<std::string> names;
    for (const InputDevice& device : list) {
        names.push_back(device.Name());
    }
    return names;
}

class InputDevicesTest : public testing::XRFixture {};

TEST_F(InputDevicesTest, CharacteristicsKeepTheirFlagValues) {
    // Each flag is a power of two of its own, so a set of flags adds up without overlap: Right
    // with TrackedDevice is 512 + 32 = 544. The numbers are spelled out so that renumbering the
    // enum fails here.
    EXPECT_EQ(static_cast<int>(C::HeadMounted), 1);
    EXPECT_EQ(static_cast<int>(C::HeldInHand), 4);
    EXPECT_EQ(static_cast<int>(C::TrackedDevice), 32);
    EXPECT_EQ(static_cast<int>(C::Controller), 64);
    EXPECT_EQ(static_cast<int>(C::Left), 256);
    EXPECT_EQ(static_cast<int>(C::Right), 512);
    EXPECT_EQ(static_cast<int>(C::Simulated), 1024);
}

TEST_F(InputDevicesTest, ListsDevicesHavingAllFlagsInConnectionOrder) {
    Registry().Connect("Headset", kHeadset);
    Registry().Connect("Left", kLeftController);
    Registry().Connect("Right A", kRightController);
    Registry().Connect("Right tracker", C::Right | C::TrackedDevice);
    Registry().Connect("Right B", kRightController);

    struct Case {
        C wanted;
        std::vector<std::string> expected;
    };
    // A device matches when it has all the wanted bits; extra bits do no harm. "Right tracker" has
    // 544 and Right with Controller asks for 576, of which it has just 512, so it is left out of
    // the second row. None asks for no bits, so every device matches it.
    const Case cases[] = {
        {C::Right, {"Right A", "Right tracker", "Right B"}},
        {C::Right | C::Controller, {"Right A", "Right B"}},
        {C::Left, {"Left"}},
        {C::HeadMounted, {"Headset"}},
        {C::HeadMounted | C::Right, {}},
        {C::None, {"Headset", "Left", "Right A", "Right tracker", "Right B"}},
    };
    for (const Case& c : cases) {
        // The streamed number tells which row failed, as the loop has one assertion for all of
        // them.
        EXPECT_EQ(Names(Devices(), c.wanted), c.expected) << static_cast<int>(c.wanted);
    }
}

TEST_F(InputDevicesTest, ListIsEmptiedFirstAndDisconnectedDevicesDropOut) {
    SimulatedDevice& first = Registry().Connect("Right A", kRightController);
    Registry().Connect("Right B", kRightController);
    std::vector<InputDevice> list(3);  // stale entries from an earlier call
    Devices().GetDevicesWithCharacteristics(C::Right, list);
    // Two, not five: the call replaces the three stale entries and does not append to them. ASSERT
    // stops the test before a short list is indexed.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name(), "Right A");

    Registry().Disconnect(first);
    Devices().GetDevicesWithCharacteristics(C::Right, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name(), "Right B");
}

TEST_F(InputDevicesTest, ReadsEveryFeatureTypeAndClearsOutputsOfADeviceThatWentAway) {
    // Two names for two sides: "simulated" is where values are put in, and the handle taken from
    // the list further down is where they are read.
    SimulatedDevice& simulated = Registry().Connect("Right", kRightController);
    simulated.Set(CommonUsages::triggerButton, true);
    simulated.Set(CommonUsages::trigger, 0.75f);
    // A recording naming the trigger as a button is refused, not stored.
    EXPECT_FALSE(simulated.Set(InputFeatureUsage<bool>{FeatureUsage::Trigger}, true));
    simulated.Set(CommonUsages::primary2DAxis, engine::Vector2(0.25f, -1.0f));
    simulated.SetPose(engine::Vector3(1, 2, 3), engine::maths::Euler(0, 90, 0));
    std::vector<InputDevice> list;
    Devices().GetDevicesWithCharacteristics(C::Right, list);
    ASSERT_EQ(list.size(), 1u);
    // Copied out of the list while the device is connected; the same handle is used again after
    // the disconnect.
    const InputDevice device = list[0];

    bool pressed = false;
    float trigger = 0;
    engine::Vector2 axis;
    engine::Vector3 position;
    engine::Quaternion rotation;
    EXPECT_TRUE(device.TryGetFeatureValue(CommonUsages::triggerButton, pressed));
    EXPECT_TRUE(device.TryGetFeatureValue(CommonUsages::trigger, trigger));
    EXPECT_TRUE(device.TryGetFeatureValue(CommonUsages::primary2DAxis, axis));
    EXPECT_TRUE(device.TryGetFeatureValue(CommonUsages::devicePosition, position));
    EXPECT_TRUE(device.TryGetFeatureValue(CommonUsages::deviceRotation, rotation));
    EXPECT_TRUE(pressed);
    EXPECT_FLOAT_EQ(trigger, 0.75f);
    EXPECT_EQ(axis, engine::Vector2(0.25f, -1.0f));
    EXPECT_EQ(position, engine::Vector3(1, 2, 3));
    // Compared with a tolerance, since the angle has been turned into a quaternion and back; the
    // position above is passed through unchanged and can be compared exactly.
    EXPECT_NEAR(engine::maths::Yaw(rotation), 90.0f, 1e-3f);

    // An unpressed button is read as false, not left as the caller had it.
    bool grip = true;
    EXPECT_TRUE(device.TryGetFeatureValue(CommonUsages::gripButton, grip));
    EXPECT_FALSE(grip);

    Registry().Disconnect(simulated);
    // A device of the same name coming back is a new device: the old handle stays dead.
    Registry().Connect("Right", kRightController).Set(CommonUsages::triggerButton, true);
    EXPECT_FALSE(device.IsValid());
    // The outputs get values other than zero first, so that a cleared output can be told from one
    // that was never touched: trigger must go from 5 to 0, not stay at 5.
    pressed = true;
    trigger = 5;
    axis = engine::Vector2(5);
    position = engine::Vector3(5);
    EXPECT_FALSE(device.TryGetFeatureValue(CommonUsages::triggerButton, pressed));
    EXPECT_FALSE(device.TryGetFeatureValue(CommonUsages::trigger, trigger));
    EXPECT_FALSE(device.TryGetFeatureValue(CommonUsages::primary2DAxis, axis));
    EXPECT_FALSE(device.TryGetFeatureValue(CommonUsages::devicePosition, position));
    EXPECT_FALSE(pressed);
    EXPECT_EQ(trigger, 0.0f);
    EXPECT_EQ(axis, engine::Vector2(0.0f));
    EXPECT_EQ(position, engine::Vector3(0.0f));
    // Sending to a device that is gone reports false, in the same way as reading from it.
    EXPECT_FALSE(device.SendHapticImpulse(0, 0.5f, 0.1f));

    // A default handle reads like a device that went away.
    EXPECT_FALSE(InputDevice().IsValid());
    EXPECT_FALSE(InputDevice().TryGetFeatureValue(CommonUsages::menuButton, pressed));
}

TEST_F(InputDevicesTest, SimulatedDeviceRecordsImpulsesWithTimeAndRefusesWithoutHaptics) {
    SimulatedDevice& right = Registry().Connect("Right", kRightController);
    SimulatedDevice& headset = Registry().Connect("Headset", kHeadset);
    headset.SetSupportsHaptics(false);
    std::vector<InputDevice> list;
    // Devices come in connection order, so list[0] is the right controller and list[1] the
    // headset; the calls below depend on that.
    Devices().GetDevices(list);
    ASSERT_EQ(list.size(), 2u);

    int heard = 0;
    // The handler holds this test's locals by reference, so no impulse may be sent through the
    // registry after they go out of scope.
    Registry().hapticImpulseRecorded.Add(
        [&](const SimulatedDevice& device, const HapticImpulseRecord& record) {
            ++heard;
            EXPECT_EQ(&device, &right);
            EXPECT_FLOAT_EQ(record.amplitude, 0.25f);
        });
    // Nine steps put the scene's clock at the 0.1 s checked below, which makes a step 1/90 s.
    Step(9);
    // A duration of zero is accepted and recorded as it is; it is not taken for a missing impulse.
    EXPECT_TRUE(list[0].SendHapticImpulse(1, 0.25f, 0.0f));
    EXPECT_FALSE(list[1].SendHapticImpulse(0, 0.25f, 0.5f));

    ASSERT_EQ(right.HapticImpulses().size(), 1u);
    const HapticImpulseRecord& record = right.HapticImpulses()[0];
    EXPECT_EQ(record.channel, 1u);
    EXPECT_FLOAT_EQ(record.amplitude, 0.25f);
    EXPECT_FLOAT_EQ(record.duration, 0.0f);
    EXPECT_NEAR(record.time, 0.1, 1e-6);
    EXPECT_TRUE(headset.HapticImpulses().empty());
    // One and not two: the impulse the headset refused was neither stored nor announced to
    // listeners.
    EXPECT_EQ(heard, 1);
}

// Another backend can stand behind the same interface (a headset runtime, the browser's).
class OneDeviceBackend : public SimulatedDeviceRegistry {};

TEST_F(InputDevicesTest, ABackendPluggedIntoASceneServesItAndHandlesOfTheOldOneReadAsGone) {
    SimulatedDevice& simulated = Registry().Connect("Simulated", kRightController);
    simulated.Set(CommonUsages::triggerButton, true);
    std::vector<InputDevice> before;
    Devices().GetDevices(before);
    ASSERT_EQ(before.size(), 1u);

    // The device is connected before the backend is handed over, because the move leaves this
    // pointer empty.
    auto runtime = std::make_unique<OneDeviceBackend>();
    runtime->Connect("Runtime", kRightController).Set(CommonUsages::triggerButton, true);
    Devices().SetBackend(std::move(runtime));
    // The backend replaces the simulated registry and does not add to it: "Simulated" is still
    // connected there but is no longer listed.
    EXPECT_EQ(Names(Devices(), C::Right), std::vector<std::string>{"Runtime"});
    // A handle from the simulated registry is of a backend the scene no longer reads.
    bool pressed = true;
    EXPECT_FALSE(before[0].IsValid());
    EXPECT_FALSE(before[0].TryGetFeatureValue(CommonUsages::triggerButton, pressed));
    EXPECT_FALSE(pressed);
    EXPECT_FALSE(before[0].SendHapticImpulse(0, 0.5f, 0.1f));

    // Null brings the scene's simulated registry back. Its device was never disconnected, so the
    // handle taken before the swap is valid again without a new list call.
    Devices().SetBackend(nullptr);
    EXPECT_EQ(Names(Devices(), C::Right), std::vector<std::string>{"Simulated"});
    EXPECT_TRUE(before[0].IsValid());
}

TEST_F(InputDevicesTest, EverySceneHasDevicesOfItsOwn) {
    Registry().Connect("Right of the first scene", kRightController);
    // Both scenes get a right controller, so a registry shared between them would show two names
    // in either list.
    engine::Scene other;
    SimulatedDeviceRegistry& otherRegistry = InputDevices::Of(other).Simulated();
    otherRegistry.Connect("Right of the second scene", kRightController);
    EXPECT_EQ(Names(Devices(), C::Right), std::vector<std::string>{"Right of the first scene"});
    EXPECT_EQ(Names(InputDevices::Of(other), C::Right),
              std::vector<std::string>{"Right of the second scene"});
    // Impulses are stamped with the time of the device's own scene.
    Step(9);
    std::vector<InputDevice> list;
    InputDevices::Of(other).GetDevices(list);
    ASSERT_TRUE(list[0].SendHapticImpulse(0, 0.5f, 0.1f));
    // Exactly zero, because the nine steps above advanced the fixture's scene and this one has not
    // been stepped; a shared clock would give about 0.1.
    EXPECT_EQ(otherRegistry.Devices()[0]->HapticImpulses()[0].time, 0.0);
}

}  // namespace
}  // namespace xr
