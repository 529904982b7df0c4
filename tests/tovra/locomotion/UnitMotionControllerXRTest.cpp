/*
 * Checks the XR motion unit in three settings: alone, for its default values and stored settings;
 * on a character, for how the jump flag and busy legs combine; and under the rigid-body driver,
 * for which of the two decides the height. The driver fixture then serves once more to show that
 * steady running allocates nothing.
 */
#include "tovra/locomotion/units/UnitMotionControllerXR.h"

#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"
#include "tests/tovra/locomotion/DriverFixture.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/SettingsJson.h"

namespace {

using tovra::UnitMotionControllerXR;

TEST(UnitMotionControllerXR, StartsWithTheDocumentedParameters) {
    UnitMotionControllerXR motion;
    EXPECT_EQ(motion.LinearSpeed(), 4.0f);
    EXPECT_EQ(motion.AngularSpeed(), 1800.0f);
    EXPECT_EQ(motion.Mass(), 80.0f);
    EXPECT_EQ(motion.Height(), 2.0f);
    EXPECT_EQ(motion.Radius(), 0.2f);
    EXPECT_EQ(motion.GravityUpwards(), -9.81f);
    EXPECT_EQ(motion.GravityDownwards(), -9.81f);
    EXPECT_EQ(motion.TerminalVelocity(), -53.0f);
    EXPECT_TRUE(motion.UseAcceleration());
    EXPECT_EQ(motion.Acceleration(), 10.0f);
    EXPECT_EQ(motion.Deceleration(), 4.0f);
    EXPECT_EQ(motion.AirJumps(), 0);
    EXPECT_EQ(motion.JumpForce(), 5.0f);
    EXPECT_EQ(motion.JumpCooldown(), 0.5f);
    EXPECT_TRUE(motion.CanJump());
    // Without a stored dash record the dash values read those of a new record.
    EXPECT_EQ(motion.DashInSuccession(), 0);
    EXPECT_FALSE(motion.DashInAir());
    EXPECT_EQ(motion.DashCooldown(), 1.0f);
}

TEST(UnitMotionControllerXR, CanJumpFollowsTheFlagAndTheLegsAtEveryRead) {
    engine::Scene scene;
    auto& character = scene.CreateObject("C").AddComponent<characters::Character>();
    character.SetMotion(std::make_unique<UnitMotionControllerXR>());
    characters::UnitMotion& motion = *character.Motion();

    character.Busy().SetLegsBusy(true);
    EXPECT_FALSE(motion.CanJump());
    // The write is kept although the read still gives false: the flag and the state of the legs
    // are combined on reading, so freeing the legs below is enough.
    motion.SetCanJump(true);
    EXPECT_FALSE(motion.CanJump());
    character.Busy().SetLegsBusy(false);
    EXPECT_TRUE(motion.CanJump());  // no further write needed

    motion.SetCanJump(false);
    EXPECT_FALSE(motion.CanJump());

    // A jump asked for while it cannot jump is dropped.
    character.Busy().SetLegsBusy(true);
    // The flag was cleared above, so it is set again here; otherwise it would block the jump by
    // itself and the busy legs would go untested.
    motion.SetCanJump(true);
    motion.Jump();
    EXPECT_FALSE(motion.IsJumpRequested());
}

TEST(UnitMotionControllerXR, StoredDataWithTheOlderGravityKeySetsBothGravities) {
    UnitMotionControllerXR motion;
    std::vector<scenefile::LoadError> errors;
    // Both gravities default to -9.81, so finding -5 in each shows that the single key reached
    // both.
    nlohmann::json stored = nlohmann::json::parse(R"({"m_Gravity": -5})");
    EXPECT_TRUE(scenefile::ReadSettings(stored, motion, "/motion", errors)) << errors.size();
    EXPECT_EQ(motion.GravityUpwards(), -5.0f);
    EXPECT_EQ(motion.GravityDownwards(), -5.0f);
}

TEST(UnitMotionControllerXR, TheDriverReplacesAWrittenHeightAtItsNextFrame) {
    locomotion_testing::DriverFixture f;
    // Lets the body settle, so the feet and head taken next are a resting reference.
    f.Frames(60);
    const engine::Vector3 feet = f.Feet();
    const engine::Vector3 head = f.rig.head->Position();
    // Far from the measured 1.7, so a written height that survived the frame could not pass the
    // tolerance below.
    f.motion->SetHeight(0.5f);
    f.Frames(1);
    // The measurement of the head replaces it at once, and the body stands where it stood.
    EXPECT_NEAR(f.motion->Height(), 1.7f, 1e-3f);
    EXPECT_NEAR(f.Feet().y, feet.y, 1e-3f);
    EXPECT_NEAR(f.rig.head->Position().y, head.y, 1e-3f);
}

TEST(UnitDriverRigidbodyXR, SteadyFramesAndStepsAllocateNothing) {
    locomotion_testing::DriverFixture f;
    f.player->velocity = {1, 0, 2};
    // Runs before the counter exists, so whatever is allocated while starting up and gaining speed
    // is not counted. Only the 300 frames after it must be free of allocations.
    f.Frames(120);
    testing_support::AllocationCounter counter;
    f.Frames(300);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
