/*
 * Checks smaller pieces that characters rely on: a vector that moves towards a target at a steady
 * rate, the driver's gravity and placement calls, and a trigger that polls a button. The smoothing
 * and gravity tests work on bare objects, while the other two need a scene, because they involve a
 * live character or frames being stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/characters/CharacterTestScene.h"
#include "tovra/platform/characters/InstructionLog.h"
#include "tovra/platform/characters/SmoothedVector3.h"
#include "tovra/platform/characters/Trigger.h"
#include "tovra/platform/characters/UnitDriver.h"
#include "tovra/platform/engine/Log.h"

namespace {

using characters::SmoothedVector3;
using engine::Vector3;

TEST(SmoothedVector3, MovesEachComponentAtOneOverSmoothTimePerSecondAndStopsAtTarget) {
    // The floor normal's smoothing: 0.05 s, so 20 units per second per component.
    SmoothedVector3 normal(Vector3(0, 1, 0), 0.05f);
    normal.SetTarget(Vector3(1, 0, -0.1f));
    normal.Update(0.02f);
    // One update covers 0.02 / 0.05 = 0.4 in each component: x goes from 0 to 0.4 and y from 1 to
    // 0.6, while z has just 0.1 to go.
    EXPECT_NEAR(normal.Current().x, 0.4f, 1e-6f);
    EXPECT_NEAR(normal.Current().y, 0.6f, 1e-6f);
    EXPECT_NEAR(normal.Current().z, -0.1f, 1e-6f);  // closer than one step: lands on it
    normal.Update(0.02f);
    normal.Update(0.02f);
    // After 0.4 and 0.8 a full third step would reach 1.2. Stopping at the target is what allows
    // an exact comparison.
    EXPECT_EQ(normal.Current(), Vector3(1, 0, -0.1f));

    SmoothedVector3 instant(Vector3(0.0f), 0.001f);
    instant.SetTarget(Vector3(5, -5, 5));
    // With no time passed a steady rate would not move at all, so a smooth time this small has to
    // count as immediate.
    instant.Update(0.0f);
    EXPECT_EQ(instant.Current(), Vector3(5, -5, 5));
}

TEST(UnitDriver, GravityInfluenceIsTheSmallestRegisteredAndOne) {
    characters::UnitDriver driver;
    EXPECT_EQ(driver.GravityInfluence(), 1.0f);
    driver.SetGravityInfluence(1, 3.0f);
    // The result never exceeds 1, so an influence of 3 changes nothing.
    EXPECT_EQ(driver.GravityInfluence(), 1.0f);
    driver.SetGravityInfluence(2, 0.25f);
    driver.SetGravityInfluence(3, 0.5f);
    EXPECT_EQ(driver.GravityInfluence(), 0.25f);
    // Setting a key again replaces its value. With 3, 0.75 and 0.5 registered the smallest is now
    // 0.5, and 0.75 once key 3 is removed.
    driver.SetGravityInfluence(2, 0.75f);
    EXPECT_EQ(driver.GravityInfluence(), 0.5f);
    EXPECT_TRUE(driver.RemoveGravityInfluence(3));
    EXPECT_FALSE(driver.RemoveGravityInfluence(3));
    EXPECT_EQ(driver.GravityInfluence(), 0.75f);
}

TEST(UnitDriver, SetPositionPlacesTheFeet) {
    characters_test::CharacterTestScene test;
    characters::Character& character = test.AddCharacter();
    characters_test::CharacterTestScene::MotionOf(character).SetHeight(1.8f);
    character.Driver()->SetPosition({2, 0.5f, -1});
    // The root ends up half the height above the requested feet: 0.5 + 0.9 = 1.4.
    EXPECT_NEAR(character.GetTransform().Position().y, 1.4f, 1e-6f);
    EXPECT_NEAR(character.Feet().y, 0.5f, 1e-6f);
    character.Driver()->AddRotation(engine::maths::Euler(0, 90, 0));
    character.Driver()->AddRotation(engine::maths::Euler(0, 0, 90));
    // The second turn is about the character's own forward, which now points along world x.
    Vector3 up = character.GetTransform().Up();
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    // A turn about the world's z axis would have sent up along x and left z at 0. The sign depends
    // on the direction of the turn and does not matter here.
    EXPECT_NEAR(std::fabs(up.z), 1.0f, 1e-5f);
}

// A button that starts when the test presses it, polled by its owner.
class PressButton : public characters::InputButtonBase {
public:
    void OnUpdate() override {
        if (pressed) {
            // Cleared as it is used, so one press starts once. A flag that is still set also tells
            // the test that nobody has polled the button.
            pressed = false;
            RaiseStart();
        }
    }
    bool pressed = false;
};

TEST(Trigger, OnInputPressPollsItsButtonEachFrame) {
    engine::LogCapture log;
    characters_test::CharacterTestScene test;
    engine::GameObject& object = test.scene.CreateObject("Bell");
    auto button = std::make_unique<PressButton>();
    // Taken before the move below, which hands the button over to the trigger's input.
    PressButton* press = button.get();
    characters::Trigger* trigger = nullptr;
    {
        // Holds creation back until the block ends, so the trigger comes to life with its type,
        // button and instruction already in place.
        auto batch = test.scene.BatchCreation();
        trigger = &object.AddComponent<characters::Trigger>();
        trigger->m_TriggerType = characters::Trigger::TriggerType::OnInputPress;
        trigger->m_Input.SetSource(std::move(button));
        auto ring = std::make_unique<characters::InstructionLog>();
        ring->m_Text = "ring";
        trigger->m_Instructions.Add(std::move(ring));
    }
    test.Step(2);
    EXPECT_TRUE(log.Texts().empty());
    press->pressed = true;
    test.Step();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"ring"}));
    // Disabled, the trigger neither polls the button nor listens to it.
    trigger->SetEnabled(false);
    press->pressed = true;
    test.Step();
    // Still set, so the button was not polled. The direct RaiseStart that follows checks the other
    // half, that the trigger is not listening either.
    EXPECT_TRUE(press->pressed);
    press->RaiseStart();
    EXPECT_EQ(log.Texts().size(), 1u);
    trigger->SetEnabled(true);
    // No step runs after enabling, so the press still waiting is not polled and the second "ring"
    // comes from this call alone.
    press->RaiseStart();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"ring", "ring"}));
}

}  // namespace
