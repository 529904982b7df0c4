#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/characters/CharacterTestScene.h"
#include "tovra/platform/characters/UnitFacing.h"

namespace {

using characters::Character;
using characters_test::CharacterTestScene;
using engine::Vector3;

// A facing unit that proposes whatever the test says.
class ProposingFacing : public characters::UnitFacing {
public:
    Vector3 GetDefaultDirection() override { return proposal; }
    Vector3 proposal{0.0f};
};

struct Turning {
    CharacterTestScene test;
    Character* character;
    ProposingFacing* facing;

    Turning(float frameDelta, float angularSpeed) : test(frameDelta) {
        character = &test.AddCharacter([&](Character& c) {
            auto unit = std::make_unique<ProposingFacing>();
            facing = unit.get();
            c.SetFacing(std::move(unit));
            CharacterTestScene::MotionOf(c).SetAngularSpeed(angularSpeed);
        });
    }

    // Heading in degrees, -180..180, positive to the right.
    float Heading() const {
        Vector3 forward = character->GetTransform().Forward();
        return std::atan2(forward.x, forward.z) * engine::maths::kRadiansToDegrees;
    }
};

TEST(UnitFacing, TurnsTowardTheProposalOverAbout360OverAngularSpeedSeconds) {
    // At the default 1800 deg/s the smoothing time is 0.2 s.
    Turning turning(0.01f, 1800.0f);
    turning.facing->proposal = {3, 0, 0};  // world right; length does not matter
    turning.test.Step(5);                  // a quarter of the smoothing time
    float early = turning.Heading();
    EXPECT_GT(early, 5.0f);
    EXPECT_LT(early, 45.0f);
    turning.test.Step(15);  // one smoothing time
    float atSmoothTime = turning.Heading();
    EXPECT_GT(atSmoothTime, 30.0f);
    EXPECT_LT(atSmoothTime, 80.0f);
    turning.test.Step(60);  // four smoothing times
    EXPECT_NEAR(turning.Heading(), 90.0f, 1.0f);
    // Still upright: the turn is about world up only.
    EXPECT_NEAR(turning.character->GetTransform().Up().y, 1.0f, 1e-5f);

    // Half the angular speed takes twice as long: the same turn at frames twice as long.
    Turning slower(0.02f, 900.0f);
    slower.facing->proposal = {3, 0, 0};
    slower.test.Step(20);
    EXPECT_NEAR(slower.Heading(), atSmoothTime, 1e-3f);
}

TEST(UnitFacing, ShortProposalKeepsTheCurrentFacing) {
    Turning turning(0.02f, 1800.0f);
    turning.character->GetTransform().SetRotation(engine::maths::Euler(0, 30, 0));
    turning.facing->proposal = {0.07f, 0, 0.07f};  // length 0.099
    turning.test.Step(20);
    EXPECT_NEAR(turning.Heading(), 30.0f, 1e-3f);
    EXPECT_EQ(turning.facing->DecideDirection({0.0f, 0.0f, 0.1f}),
              turning.character->GetTransform().Forward());
    EXPECT_EQ(turning.facing->DecideDirection({0.0f, 0.0f, 0.11f}), Vector3(0, 0, 0.11f));
}

TEST(UnitFacing, ATurnUnderWayEndsWhereItIsWhenTheProposalGoesShort) {
    Turning turning(0.02f, 1800.0f);
    turning.facing->proposal = {1, 0, 0};
    turning.test.Step(3);
    float released = turning.Heading();
    ASSERT_GT(released, 10.0f);
    ASSERT_LT(released, 80.0f) << "still turning";
    // The decision keeps the current forward: the facing stays as it is, the turn's speed is gone.
    turning.facing->proposal = {0, 0, 0};
    turning.test.Step(30);
    EXPECT_NEAR(turning.Heading(), released, 1e-3f);
    // A new turn starts from rest, as the first one did.
    turning.facing->proposal = {0, 0, -1};
    turning.test.Step(1);
    Turning fresh(0.02f, 1800.0f);
    fresh.character->GetTransform().SetRotation(engine::maths::Euler(0, released, 0));
    fresh.facing->proposal = {0, 0, -1};
    fresh.test.Step(1);
    EXPECT_NEAR(turning.Heading(), fresh.Heading(), 1e-3f);
}

TEST(UnitFacing, NewestLayerOverridesTheDefaultDirection) {
    Turning turning(0.02f, 1800.0f);
    turning.facing->proposal = {1, 0, 0};
    int left = turning.facing->Layers().Add({-1, 0, 0});
    int back = turning.facing->Layers().Add({0, 0, -1});
    turning.facing->Layers().Remove(back);
    turning.test.Step(60);
    EXPECT_NEAR(turning.Heading(), -90.0f, 1.0f);
    turning.facing->Layers().Remove(left);
    turning.test.Step(60);
    EXPECT_NEAR(turning.Heading(), 90.0f, 1.0f);
}

TEST(UnitFacing, DeadOrPausedCharacterDoesNotTurn) {
    Turning dead(0.02f, 1800.0f);
    dead.character->SetIsDead(true);
    dead.facing->proposal = {1, 0, 0};
    dead.test.Step(20);
    EXPECT_NEAR(dead.Heading(), 0.0f, 1e-4f);

    // Paused game time stops a game-time character; an unscaled one keeps turning.
    Turning paused(0.02f, 1800.0f);
    paused.test.scene.GetClock().SetTimeScale(0.0f);
    paused.facing->proposal = {1, 0, 0};
    paused.test.Step(20);
    EXPECT_NEAR(paused.Heading(), 0.0f, 1e-4f);
    paused.character->Time().SetMode(characters::TimeMode::UpdateMode::UnscaledTime);
    paused.test.Step(20);
    EXPECT_GT(paused.Heading(), 30.0f);
}

}  // namespace
