/*
 * Runs the haptic instruction against two simulated controllers and compares the impulses that
 * arrive, written as short text lines. The instruction finds its hands through the player rig that
 * a test builds first, so the tests vary the target, the presence of a player and the presence of
 * a hand. Messages are captured alongside, which separates the silent cases from the one that
 * warns. The title shown to authors is checked without a scene.
 */
#include "tovra/interaction/InstructionXRHaptic.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tovra/interaction/HandTestSupport.h"
#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/characters/Args.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace {

using hand_testing::Lines;
using tovra::HapticTargets;
using tovra::InstructionXRHaptic;

// Both controllers connected; every impulse that reaches a device becomes a line in order.
class HapticTest : public ::testing::Test {
protected:
    // The listener writes each impulse as it arrives, so the order of the lines is the order in
    // which the controllers were served.
    void SetUp() override {
        Registry().Clear();
        Registry().Connect("Right", hand_testing::kRightController);
        Registry().Connect("Left", hand_testing::kLeftController);
        Registry().hapticImpulseRecorded.Add(
            [this](const xr::SimulatedDevice& device, const xr::HapticImpulseRecord& impulse) {
                // The default float format prints the shortest form, so 1.0f becomes "1" and 0.0f
                // becomes "0" in the expected lines.
                impulses.push_back(fmt::format("{0} {1} for {2}", device.Name(), impulse.amplitude,
                                               impulse.duration));
            });
    }
    void TearDown() override { Registry().Clear(); }

    xr::SimulatedDeviceRegistry& Registry() { return xr::InputDevices::Of(scene).Simulated(); }

    static InstructionXRHaptic Haptic(HapticTargets target, float duration, float amplitude) {
        InstructionXRHaptic haptic;
        haptic.SetTarget(target);
        haptic.SetDuration(duration);
        haptic.SetAmplitude(amplitude);
        return haptic;
    }

    // Declared before the scene, so it is created first and destroyed last, and also hears what
    // the scene logs while it goes away.
    engine::LogCapture log;
    engine::Scene scene;
    Lines impulses;
};

TEST_F(HapticTest, EachTargetVibratesItsControllersRightFirst) {
    tovra::PlayerRig rig = tovra::PlayerRigBuilder::Build(scene);
    // The instruction starts from this player instance; if another rig held that place, the cases
    // below would test the wrong controllers.
    ASSERT_EQ(tovra::TovraCharacter::playerInstance.Get(), rig.rig);
    struct Case {
        HapticTargets target;
        float duration;
        float amplitude;
        Lines expected;
    };
    // A zero duration is still sent to both devices. The value 3 names no target and gives no
    // impulse, and the log check after the loop shows that it gives no message either.
    const std::vector<Case> cases = {
        {HapticTargets::Right, 0.5f, 0.5f, {"Right 0.5 for 0.5"}},
        {HapticTargets::Left, 0.25f, 1.0f, {"Left 1 for 0.25"}},
        {HapticTargets::Both, 0.0f, 0.3f, {"Right 0.3 for 0", "Left 0.3 for 0"}},
        {static_cast<HapticTargets>(3), 0.5f, 0.5f, {}},
    };
    for (const Case& c : cases) {
        InstructionXRHaptic haptic = Haptic(c.target, c.duration, c.amplitude);
        characters::Args args;
        EXPECT_EQ(haptic.Run(args), characters::InstructionResult::Finished);
        // Taking the lines out leaves the list empty, so each case is compared with its own
        // impulses only.
        EXPECT_EQ(std::exchange(impulses, {}), c.expected) << static_cast<int>(c.target);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(HapticTest, WithoutAPlayerRigNothingHappens) {
    tovra::PlayerRigOptions options;
    // The rig and its hands exist in the scene but are not the player's, which shows that the
    // instruction does not settle for just any rig.
    options.isPlayer = false;
    tovra::PlayerRigBuilder::Build(scene, std::move(options));
    ASSERT_EQ(tovra::TovraCharacter::playerInstance.Get(), nullptr);
    InstructionXRHaptic haptic = Haptic(HapticTargets::Both, 0.5f, 0.5f);
    characters::Args args;
    EXPECT_EQ(haptic.Run(args), characters::InstructionResult::Finished);
    EXPECT_TRUE(impulses.empty());
    // No player is a silent case, unlike a player rig with one hand unset.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(HapticTest, AMissingHandIsReportedAndTheOtherStillVibrates) {
    tovra::PlayerRig rig = tovra::PlayerRigBuilder::Build(scene);
    // Only the rig's reference is cleared. The "Right" device stays connected, so the missing
    // impulse is due to the reference.
    rig.rig->rightHand.Reset();
    InstructionXRHaptic haptic = Haptic(HapticTargets::Both, 0.5f, 0.5f);
    characters::Args args;
    EXPECT_EQ(haptic.Run(args), characters::InstructionResult::Finished);
    EXPECT_EQ(impulses, Lines{"Left 0.5 for 0.5"});
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "XR Haptic: the player rig's rightHand is not set; no haptic feedback on it"}));
}

TEST(HapticTitleTest, TitleNamesTheTargetAndTheShortestNumbers) {
    InstructionXRHaptic haptic;
    // An untouched instruction stands for the right hand, half a second and half strength.
    EXPECT_EQ(haptic.Title(), "Haptic feedback on Right controller (Seconds: 0.5, Strength: 0.5)");
    haptic.SetTarget(HapticTargets::Both);
    // 0.1f is not exactly 0.1; widened to double it would print as 0.10000000149. The title must
    // use the shortest digits that identify the float.
    haptic.SetDuration(0.1f);
    haptic.SetAmplitude(1.0f);
    EXPECT_EQ(haptic.Title(), "Haptic feedback on Both controller (Seconds: 0.1, Strength: 1)");
    haptic.SetTarget(HapticTargets::Left);
    haptic.SetDuration(0.0f);
    EXPECT_EQ(haptic.Title(), "Haptic feedback on Left controller (Seconds: 0, Strength: 1)");
}

}  // namespace
