/*
 * Checks the calls a character makes to its five units over its life, and the state it keeps
 * beside them: player flag, clock, feet, jump request and events. The order tests fill slots with
 * Recording units that write to one shared journal. They clear it before a phase and mostly
 * compare it whole afterwards, so a missing, extra or misplaced call fails. The other tests drive
 * a character through scene steps or direct calls and read its state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/characters/CharacterTestScene.h"
#include "tests/support/AllocationCounter.h"
#include "tovra/platform/characters/Interactive.h"
#include "tovra/platform/characters/UnitDriverTransform.h"
#include "tovra/platform/characters/UnitFacingDirection.h"
#include "tovra/platform/characters/UnitPlayerIdle.h"

namespace {

using characters::Character;
using characters_test::CharacterTestScene;

using Journal = std::vector<std::string>;

// Each slot's recording unit writes "<slot>.<operation>" for every kernel call it receives.
template <class Base>
class Recording : public Base {
public:
    // The journal is held by reference and must outlive the unit. In the tests the journal is
    // declared after the scene and therefore dies first, so each test using recorders destroys its
    // character before it ends.
    Recording(Journal& journal, std::string slot) : journal_(journal), slot_(std::move(slot)) {}

    void OnStartup(Character& character) override {
        Base::OnStartup(character);
        // The base call has to come first, since the owner is checked after it. A unit that does
        // not know its character writes a different word and so breaks the expected journal.
        Write(this->Character() == &character ? "start" : "start-without-owner");
    }
    void OnDispose(Character& character) override {
        Base::OnDispose(character);
        Write("dispose");
    }
    void OnEnable() override {
        Base::OnEnable();
        Write("enable");
    }
    void OnDisable() override {
        Base::OnDisable();
        Write("disable");
    }
    void OnUpdate() override {
        Base::OnUpdate();
        Write("update");
    }
    void OnFixedUpdate() override {
        Base::OnFixedUpdate();
        Write("step");
    }

private:
    // Called after the base operation, so an entry also shows that the base version has returned.
    void Write(const char* what) { journal_.push_back(slot_ + "." + what); }

    Journal& journal_;
    std::string slot_;
};

// Passed as setup to AddCharacter, so the recorders are in their slots before the character is
// started. The slot names must match those in InSlotOrder.
void InstallRecorders(Character& character, Journal& journal) {
    character.SetPlayer(std::make_unique<Recording<characters::UnitPlayerIdle>>(journal, "player"));
    character.SetMotion(
        std::make_unique<Recording<characters::UnitMotionController>>(journal, "motion"));
    character.SetDriver(
        std::make_unique<Recording<characters::UnitDriverTransform>>(journal, "driver"));
    character.SetFacing(
        std::make_unique<Recording<characters::UnitFacingDirection>>(journal, "facing"));
    character.SetAnimation(
        std::make_unique<Recording<characters::UnitAnimation>>(journal, "animation"));
}

// Spells out the order the kernel has to keep: "start" gives player.start, motion.start,
// driver.start, facing.start, animation.start. A pass must finish one operation for all units
// before the next begins.
Journal InSlotOrder(const char* operation) {
    Journal expected;
    for (const char* slot : {"player", "motion", "driver", "facing", "animation"}) {
        expected.push_back(std::string(slot) + "." + operation);
    }
    return expected;
}

Journal Concat(std::initializer_list<Journal> parts) {
    Journal all;
    for (const Journal& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(CharacterKernel, RunsFiveUnitsInSlotOrderThroughTheCharactersLife) {
    CharacterTestScene test(0.02f);
    Journal journal;
    Character& character = test.AddCharacter([&](Character& c) { InstallRecorders(c, journal); });
    // Creation: every unit started (knowing its owner), then every unit enabled.
    EXPECT_EQ(journal, Concat({InSlotOrder("start"), InSlotOrder("enable")}));

    journal.clear();
    test.Step();
    // One frame of 0.02 s holds one physics step, which runs before the frame pass.
    EXPECT_EQ(journal, Concat({InSlotOrder("step"), InSlotOrder("update")}));

    journal.clear();
    character.SetEnabled(false);
    // A step of a disabled character must leave no entry, so the journal below holds the disable
    // and enable passes and nothing between them.
    test.Step();
    character.SetEnabled(true);
    EXPECT_EQ(journal, Concat({InSlotOrder("disable"), InSlotOrder("enable")}));

    journal.clear();
    // Destroying an enabled character disables all units first and only then disposes them, the
    // reverse of start then enable.
    test.scene.DestroyImmediate(character.GetGameObject());
    EXPECT_EQ(journal, Concat({InSlotOrder("disable"), InSlotOrder("dispose")}));
}

TEST(CharacterKernel, ReplacingAUnitOfALiveCharacterDisposesTheOldAndStartsTheNew) {
    CharacterTestScene test;
    Journal journal;
    Character& character = test.AddCharacter([&](Character& c) {
        c.SetDriver(std::make_unique<Recording<characters::UnitDriverTransform>>(journal, "old"));
    });
    // Drops the entries from creation, so that what follows comes from the replacement alone.
    journal.clear();
    character.SetDriver(
        std::make_unique<Recording<characters::UnitDriverTransform>>(journal, "new"));
    // The old unit is fully gone before the new one starts, so the two are never active in the
    // slot together.
    EXPECT_EQ(journal, (Journal{"old.disable", "old.dispose", "new.start", "new.enable"}));

    // Emptied slots are skipped by every pass.
    character.SetFacing(nullptr);
    character.SetPlayer(nullptr);
    test.Step(2);
    test.scene.DestroyImmediate(character.GetGameObject());
    // The two steps have added entries of their own, so just the last one is compared: the driver
    // is still disposed although two other slots are empty.
    EXPECT_EQ(journal.back(), "new.dispose");
}

TEST(CharacterKernel, ASwitchedOffUnitIsDisabledAndPassedOverUntilSwitchedOn) {
    CharacterTestScene test(0.02f);
    Journal journal;
    Character& character = test.AddCharacter([&](Character& c) { InstallRecorders(c, journal); });
    journal.clear();
    character.SetUnitEnabled(*character.Driver(), false);
    // Repeated on purpose: switching off a unit that is already off must not call OnDisable again,
    // hence the single entry below.
    character.SetUnitEnabled(*character.Driver(), false);
    EXPECT_EQ(journal, Journal{"driver.disable"});
    EXPECT_FALSE(character.Driver()->Enabled());

    journal.clear();
    test.Step();
    character.SetEnabled(false);
    // Enabling the character does not bring the driver back. Its own switch is kept apart from the
    // character's, so the driver is missing from all four passes below.
    character.SetEnabled(true);
    Journal others = {"player", "motion", "facing", "animation"};
    auto without = [&](const char* operation) {
        Journal expected;
        for (const std::string& slot : others) {
            expected.push_back(slot + "." + operation);
        }
        return expected;
    };
    EXPECT_EQ(journal,
              Concat({without("step"), without("update"), without("disable"), without("enable")}));

    journal.clear();
    character.SetUnitEnabled(*character.Driver(), true);
    test.Step();
    // The driver is enabled at once, by the switch itself, and takes its usual third place again
    // from the next step on.
    EXPECT_EQ(journal, Concat({{"driver.enable"}, InSlotOrder("step"), InSlotOrder("update")}));

    // A unit of another character is not this one's to switch.
    characters::UnitDriverTransform stray;
    character.SetUnitEnabled(stray, false);
    EXPECT_TRUE(stray.Enabled());
    // Lets the recorders make their last entries while the journal still exists.
    test.scene.DestroyImmediate(character.GetGameObject());
}

// The player unit runs before the driver, so a jump asked for in the player's OnUpdate is seen by
// the driver in the same pass. When the pass is over the request is gone, while the force still
// reads 5.
TEST(CharacterKernel, JumpRequestLastsForTheFramePassThatMadeIt) {
    CharacterTestScene test;
    bool seenByDriver = false;
    struct JumpWatcher : characters::UnitDriverTransform {
        // A local struct cannot reach the test's local variables, so the result goes out through
        // this pointer. OnUpdate does not check it, so it must be set before the unit can run.
        bool* seen = nullptr;
        void OnUpdate() override { *seen = Character()->Motion()->IsJumpRequested(); }
    };
    struct Jumper : characters::UnitPlayerIdle {
        void OnUpdate() override { Character()->Motion()->Jump(); }
    };
    Character& character = test.AddCharacter([&](Character& c) {
        auto watcher = std::make_unique<JumpWatcher>();
        watcher->seen = &seenByDriver;
        c.SetDriver(std::move(watcher));
        c.SetPlayer(std::make_unique<Jumper>());
    });
    test.Step();
    EXPECT_TRUE(seenByDriver);
    EXPECT_FALSE(character.Motion()->IsJumpRequested());
    EXPECT_FLOAT_EQ(character.Motion()->JumpRequestForce(), 5.0f);
}

TEST(CharacterKernel, FeetAreHalfTheMotionHeightBelowTheRoot) {
    CharacterTestScene test;
    Character& character = test.AddCharacter();
    character.GetTransform().SetPosition({1, 3, 2});
    // A tilted character still has its feet straight below the root.
    character.GetTransform().SetRotation(engine::maths::Euler(0, 0, 90));
    CharacterTestScene::MotionOf(character).SetHeight(1.6f);
    engine::Vector3 feet = character.Feet();
    EXPECT_FLOAT_EQ(feet.x, 1.0f);
    // The root is at 3 and half of 1.6 is 0.8, which gives 2.2.
    EXPECT_FLOAT_EQ(feet.y, 2.2f);
    EXPECT_FLOAT_EQ(feet.z, 2.0f);
    // Without a motion unit there is no height to halve, and the feet fall back to the root's
    // position.
    character.SetMotion(nullptr);
    EXPECT_FLOAT_EQ(character.Feet().y, 3.0f);
}

TEST(CharacterKernel, PlayerCharacterIsTheLastCreatedWithTheFlagAndGoesWithIt) {
    CharacterTestScene test;
    Character& first = test.AddCharacter([](Character& c) { c.isPlayer = true; }, "First");
    test.AddCharacter({}, "Npc");
    EXPECT_EQ(Character::PlayerCharacter(), &first);
    Character& second = test.AddCharacter([](Character& c) { c.isPlayer = true; }, "Second");
    EXPECT_EQ(Character::PlayerCharacter(), &second);
    test.scene.DestroyImmediate(second.GetGameObject());
    // The place is left empty and does not go back to First, although First still carries the
    // flag.
    EXPECT_EQ(Character::PlayerCharacter(), nullptr);
    // The flag is already true here, yet setting it again still makes First the player character.
    first.SetIsPlayer(true);
    EXPECT_EQ(Character::PlayerCharacter(), &first);
    first.SetIsPlayer(false);
    EXPECT_EQ(Character::PlayerCharacter(), nullptr);
}

TEST(CharacterKernel, TimeModeChoosesTheClock) {
    CharacterTestScene test(0.02f);
    Character& game = test.AddCharacter({}, "Game");
    Character& real = test.AddCharacter(
        [](Character& c) { c.Time().SetMode(characters::TimeMode::UpdateMode::UnscaledTime); },
        "Real");
    // Set before the first step, so both frames are scaled. Game time gains 0.01 a frame and
    // reaches 0.02, while unscaled time gains 0.02 and reaches 0.04.
    test.scene.GetClock().SetTimeScale(0.5f);
    test.Step(2);
    EXPECT_FLOAT_EQ(game.Time().DeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(real.Time().DeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(game.Time().Time(), 0.02f);
    EXPECT_FLOAT_EQ(real.Time().Time(), 0.04f);
    EXPECT_EQ(real.Time().FrameCount(), 2);
}

TEST(CharacterKernel, RagdollAndDriverNotificationsRaiseTheirEvents) {
    CharacterTestScene test;
    Character& character = test.AddCharacter();
    Journal journal;
    characters::CharacterRagdoll& ragdoll = character.Ragdoll();
    // Both handlers look at IsRagdoll to pin down the moment of the event: the first must fire
    // before the state is set, the second after it is cleared. Otherwise "bad" lands in the
    // journal.
    ragdoll.EventBeforeStartRagdoll.Add(
        [&] { journal.push_back(ragdoll.IsRagdoll() ? "bad" : "before-ragdoll"); });
    ragdoll.EventAfterStartRecover.Add(
        [&] { journal.push_back(ragdoll.IsRagdoll() ? "bad" : "after-recover"); });
    character.EventLand.Add(
        [&](float speed) { journal.push_back("land " + std::to_string(int(speed))); });
    character.EventJump.Add(
        [&](float force) { journal.push_back("jump " + std::to_string(int(force))); });
    ragdoll.StartRecover();  // not a ragdoll: nothing to recover from
    ragdoll.StartRagdoll();
    // A second start while already a ragdoll raises nothing, so the journal holds a single
    // "before-ragdoll".
    ragdoll.StartRagdoll();
    ragdoll.StartRecover();
    // The speed is passed on with its sign, so a fall arrives as -7.
    character.OnLand(-7.0f);
    character.OnJump(5.0f);
    EXPECT_EQ(journal, (Journal{"before-ragdoll", "after-recover", "land -7", "jump 5"}));
}

TEST(CharacterKernel, SteadyFrameAndStepAllocateNothing) {
    CharacterTestScene test;
    Character& character = test.AddCharacter();
    // Two candidates and a focus listener give the target search real work during the measured
    // frame.
    for (float x : {-1.0f, 0.5f}) {
        engine::GameObject& thing = test.scene.CreateObject("Thing");
        thing.GetTransform().SetPosition({x, 0, 1});
        thing.AddComponent<characters::Interactive>();
    }
    character.Interaction().EventFocus.Add([](Character*, characters::IInteractive*) {});
    // Warm-up: allocations made once, on first use, and the first focus event happen here, outside
    // the count.
    test.Step(3);
    // Without a target the count could be zero merely because the search had nothing to do.
    ASSERT_NE(character.Interaction().Target(), nullptr);
    testing_support::AllocationCounter counter;
    character.Motion()->MoveToDirection({0, 0, 2}, characters::Space::World, 0);
    // Called directly and not through the scene, so that the scene's own work stays out of the
    // count.
    character.FixedUpdate();
    character.Update();
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
