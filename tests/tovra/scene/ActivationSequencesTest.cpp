/*
 * Plays scene sequences through a real scene and compares what is switched on with what the timing
 * or the random generator dictates. The timed tests step the clock in fixed frames and note what
 * is on after each, so a switch that comes early or late shows up in the string. The random tests
 * seed the scene's generator, work out the selection with a separate copy of the draws, then seed
 * again and let the component draw. Comparing the generator's next bits afterwards shows that both
 * took the same number of draws. Components that act on being enabled get their fields filled
 * beforehand, under a creation batch or on an inactive object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/scene/AnimationEventActivator.h"
#include "tovra/scene/BirdRandomizer.h"
#include "tovra/scene/ObjectAActivator.h"
#include "tovra/scene/TextRoller.h"

namespace {

using tovra::ActivatableObject;
using tovra::AnimationEventActivator;
using tovra::AnimationEventPair;
using tovra::BirdRandomizer;
using tovra::ObjectAActivator;
using tovra::TextRoller;

// ---- TextRoller ----------------------------------------------------------------------------

// Frames of a quarter second keep game time exact in binary.
constexpr float kFrame = 0.25f;

class TextRollerTest : public ::testing::Test {
protected:
    // A (1 s), an empty entry, B (2 s); the roller is enabled when the batch ends, at time 0.
    void SetUp() override {
        // Must live until SetUp returns. If the roller were enabled at AddComponent, it would find
        // an empty list and start nothing, and the entries filled in below would come too late.
        auto batch = scene.BatchCreation();
        a = &scene.CreateObject("A");
        b = &scene.CreateObject("B");
        roller = &scene.CreateObject("Roller").AddComponent<TextRoller>();
        // Entry 1 is never assigned, so it keeps its defaults and serves as the hole between A and
        // B.
        roller->objectsToActivate.resize(3);
        roller->objectsToActivate[0].objectToActivate = a;
        roller->objectsToActivate[0].activeDuration = 1.0f;
        roller->objectsToActivate[2].objectToActivate = b;
        roller->objectsToActivate[2].activeDuration = 2.0f;
    }

    // What is on now: "A", "B", "AB" or "-".
    std::string Shown() const {
        // The dash keeps a frame with nothing on visible as one character. An overlap of both
        // objects would add two characters and so break the expected timeline.
        std::string shown = std::string(a->ActiveSelf() ? "A" : "") + (b->ActiveSelf() ? "B" : "");
        return shown.empty() ? "-" : shown;
    }

    // Steps frames until game time reaches `until`, noting what is on after each frame.
    std::string RunUntil(float until) {
        std::string timeline;
        // The time is tested before the step, so the frame that lands on `until` is still noted.
        // From 0 to 4 s that gives 16 frames and, with one object or none on, 16 characters.
        while (scene.GetClock().Time() < until) {
            scene.Step(kFrame);
            timeline += Shown();
        }
        return timeline;
    }

    engine::Scene scene;
    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
    TextRoller* roller = nullptr;
};

// A is on from 0 s and goes off in the frame that reaches 1 s, which leaves three frames of A. B
// takes over in that same frame, the hole costing no time, and stays for the eight frames ending
// at 1 s to 2.75 s. The frame at 3 s is the first of five with nothing on.
TEST_F(TextRollerTest, ShowsEachEntryForItsOwnTimeAndSkipsEmptyOnes) {
    EXPECT_EQ(Shown(), "A") << "the first entry is shown inside the enable";
    EXPECT_EQ(scene.Routines().RunningCount(), 1u);

    // After the frames ending at 0.25 ... 4 s.
    EXPECT_EQ(RunUntil(4.0f),
              "AAA"
              "BBBBBBBB"
              "-----");
    // One past the last entry: the index is left there when the list is done, and a later enable
    // finds nothing more to play.
    EXPECT_EQ(roller->currentIndex, 3);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    EXPECT_FALSE(roller->HoldsRoutine());
}

// The roller is switched off either by itself or through its object.
class TextRollerInterruptTest : public TextRollerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetRollerOn(bool on) {
        if (GetParam()) {
            roller->SetEnabled(on);
        } else {
            roller->GetGameObject().SetActive(on);
        }
    }
};

// B comes on at 1 s and is cut off at 2 s, halfway through its 2 s. Enabled again at 10 s, it runs
// until 12 s and not just for the missing second: it is on inside the enable and after the seven
// frames ending at 10.25 s to 11.75 s.
TEST_P(TextRollerInterruptTest, ResumesAtTheInterruptedEntryForItsFullTime) {
    EXPECT_EQ(RunUntil(2.0f),
              "AAA"
              "BBBBB");
    SetRollerOn(false);
    EXPECT_EQ(Shown(), "-");
    // The index stays on the interrupted entry, which is what lets the next enable start there and
    // not at A.
    EXPECT_EQ(roller->currentIndex, 2);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);

    // The scene's clock runs on while the roller is off: 8 s in quarter-second frames are 32
    // dashes.
    EXPECT_EQ(RunUntil(10.0f), std::string(32, '-'));
    SetRollerOn(true);
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(RunUntil(13.0f),
              "BBBBBBB"
              "-----");
    EXPECT_EQ(roller->currentIndex, 3);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);

    // Played through once in its life: enabling again shows nothing.
    SetRollerOn(false);
    SetRollerOn(true);
    EXPECT_EQ(Shown(), "-");
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    EXPECT_FALSE(roller->HoldsRoutine());
}

// Runs the test twice: false switches the roller's object, true switches the component itself.
INSTANTIATE_TEST_SUITE_P(ComponentOrObject, TextRollerInterruptTest, ::testing::Bool());

// Two ways to end without waiting. The first roller is enabled by AddComponent while its list is
// still empty. The second has two entries without objects and passes over both inside the enable,
// so no routine is left for a later frame.
TEST(TextRollerEmptyTest, EmptyListStartsNoRoutineAndOnlyEmptyEntriesEndInTheEnable) {
    engine::Scene scene;
    auto& empty = scene.CreateObject("Empty").AddComponent<TextRoller>();
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    EXPECT_FALSE(empty.HoldsRoutine());

    engine::GameObject& holder = scene.CreateObject("Holes");
    // Switched off before the component is added, so that the enable comes with SetActive(true),
    // after the list has its two holes.
    holder.SetActive(false);
    auto& holes = holder.AddComponent<TextRoller>();
    holes.objectsToActivate.resize(2);
    holder.SetActive(true);
    EXPECT_EQ(holes.currentIndex, 2);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    EXPECT_FALSE(holes.HoldsRoutine());
}

// ---- AnimationEventActivator ---------------------------------------------------------------

TEST(AnimationEventActivatorTest, FirstPairOfTheExactNameDecides) {
    engine::Scene scene;
    engine::GameObject& door = scene.CreateObject("Door");
    engine::GameObject& spare = scene.CreateObject("Spare");
    engine::GameObject& lamp = scene.CreateObject("Lamp");
    engine::GameObject& bell = scene.CreateObject("Bell");
    // Objects are created switched on, so they are turned off here; an object found on later was
    // switched on by the activator.
    for (engine::GameObject* object : {&door, &spare, &lamp, &bell}) {
        object->SetActive(false);
    }
    auto& activator = scene.CreateObject("Model").AddComponent<AnimationEventActivator>();
    auto pair = [](const char* name, engine::GameObject* object) {
        AnimationEventPair entry;
        entry.eventName = name;
        entry.objectToActivate = object;
        return entry;
    };
    activator.eventPairs = {pair("Open", &door), pair("Open", &spare), pair("Silent", nullptr),
                            pair("Silent", &bell), pair("Light", &lamp)};

    struct Case {
        const char* event;
        std::vector<std::string> warnings;
    };
    // Matching is exact: a different case or a trailing space counts as another name, and an empty
    // text matches no pair. "Silent" stops at its first pair, whose object is null, and warns
    // without trying the second.
    const Case cases[] = {
        {"Open", {}},
        {"Silent", {"No object assigned for event: Silent"}},
        {"open", {"No matching event found for: open"}},
        {"Light ", {"No matching event found for: Light "}},
        {"", {"No matching event found for: "}},
        {"Light", {}},
    };
    for (const Case& c : cases) {
        // A fresh capture in each pass, so the texts compared below belong to this event alone.
        engine::LogCapture log;
        // The way an animation event reaches it: by operation name, with its text.
        ASSERT_TRUE(activator.InvokeOperation("HandleAnimationEvent", c.event));
        EXPECT_EQ(log.Texts(), c.warnings) << c.event;
    }
    EXPECT_TRUE(door.ActiveSelf());
    EXPECT_FALSE(spare.ActiveSelf()) << "a later pair of the same name is never used";
    EXPECT_FALSE(bell.ActiveSelf()) << "not even when the first pair has no object";
    EXPECT_TRUE(lamp.ActiveSelf());

    // It only ever switches on.
    activator.HandleAnimationEvent("Light");
    EXPECT_TRUE(lamp.ActiveSelf());
}

// ---- BirdRandomizer and ObjectAActivator ---------------------------------------------------

// The draws in their fixed order and bounds: how many to show, then one shuffle draw per
// position. Returns which objects end up on.
std::vector<bool> ExpectedSelection(engine::Random& random, int count, int minActive,
                                    int maxActive) {
    // The upper bound of Range is exclusive, hence the + 1: bounds 1 and 5 call Range(1, 6) and
    // give 1 to 5.
    const int shown = random.Range(minActive, maxActive + 1);
    std::vector<int> positions(static_cast<std::size_t>(count));
    std::iota(positions.begin(), positions.end(), 0);
    // Each position swaps with itself or a later one, so earlier picks stay put and no index
    // occurs twice. The last position has just one candidate but is drawn for all the same.
    // Dropping that call would put this replay out of step with the component.
    for (int i = 0; i < count; ++i) {
        std::swap(positions[static_cast<std::size_t>(i)],
                  positions[static_cast<std::size_t>(random.Range(i, count))]);
    }
    std::vector<bool> on(static_cast<std::size_t>(count), false);
    // The drawn number may exceed the list, as with 5 shown out of 4, so it is capped before the
    // shuffled positions are read.
    for (int k = 0; k < std::min(shown, count); ++k) {
        on[static_cast<std::size_t>(positions[static_cast<std::size_t>(k)])] = true;
    }
    return on;
}

class BirdRandomizerTest : public ::testing::Test {
protected:
    // Gives the component and `birds` the same objects in the same order, which lets a selection
    // be compared index by index. The minimum and maximum stay at the component's defaults unless
    // a test sets them.
    BirdRandomizer& MakeRandomizer(int count) {
        randomizer = &scene.CreateObject("Flock").AddComponent<BirdRandomizer>();
        for (int i = 0; i < count; ++i) {
            birds.push_back(&scene.CreateObject("Bird" + std::to_string(i)));
            randomizer->birdObjects.emplace_back(birds.back());
        }
        return *randomizer;
    }

    std::vector<bool> Selection() const {
        std::vector<bool> on;
        for (const engine::GameObject* bird : birds) {
            on.push_back(bird->ActiveSelf());
        }
        return on;
    }

    static int CountOn(const std::vector<bool>& on) {
        return static_cast<int>(std::count(on.begin(), on.end(), true));
    }

    engine::Scene scene;
    BirdRandomizer* randomizer = nullptr;
    std::vector<engine::GameObject*> birds;
};

// The bounds 1 and 5 passed to the replay are the component's defaults, which this test leaves
// alone; changing those defaults means changing them here too.
TEST_F(BirdRandomizerTest, ShowsBetweenMinAndMaxDistinctBirdsInTheFixedDrawOrder) {
    MakeRandomizer(8);
    std::vector<int> counts;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        scene.GetRandom().Seed(seed);
        const std::vector<bool> expected = ExpectedSelection(scene.GetRandom(), 8, 1, 5);
        // Taken right after the replayed draws, this marks where the generator must stand once the
        // component has drawn. One draw more or less would give other bits below.
        const std::uint32_t next = scene.GetRandom().NextBits();

        scene.GetRandom().Seed(seed);
        for (engine::GameObject* bird : birds) {
            bird->SetActive(true);  // all of them must be switched off first
        }
        randomizer->RandomizeBirds();
        const std::vector<bool> on = Selection();
        EXPECT_EQ(on, expected) << "seed " << seed;
        EXPECT_EQ(scene.GetRandom().NextBits(), next) << "exactly 1 + 8 draws, seed " << seed;
        counts.push_back(CountOn(on));
    }
    // With 40 seeds both ends of the range come up, which shows that the maximum is included.
    EXPECT_EQ(*std::min_element(counts.begin(), counts.end()), 1);
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 5);
}

// Equal bounds leave the count no choice, as Range(3, 4) can give nothing but 3. The generator is
// seeded once, so the 20 runs go on through its sequence while the count must hold.
TEST_F(BirdRandomizerTest, EqualBoundsShowExactlyThatMany) {
    MakeRandomizer(8);
    randomizer->minActiveBirds = 3;
    randomizer->maxActiveBirds = 3;
    scene.GetRandom().Seed(7);
    for (int run = 0; run < 20; ++run) {
        randomizer->OnObjectAActivated();
        EXPECT_EQ(CountOn(Selection()), 3);
    }
}

TEST_F(BirdRandomizerTest, ShortListAndEmptyEntriesNeverReadPastTheListAndWarnOnce) {
    MakeRandomizer(3);
    randomizer->minActiveBirds = 5;
    randomizer->maxActiveBirds = 6;
    // The list now has four entries with the hole at index 1, so its indices no longer line up
    // with `birds`. That is why this test counts the birds and does not compare selections by
    // position.
    randomizer->birdObjects.insert(randomizer->birdObjects.begin() + 1, nullptr);

    engine::LogCapture log;
    scene.GetRandom().Seed(3);
    randomizer->RandomizeBirds();
    randomizer->RandomizeBirds();
    EXPECT_EQ(CountOn(Selection()), 3) << "every set bird is shown when more are drawn";
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "BirdRandomizer on 'Flock': maxActiveBirds is 6 but birdObjects holds 4; at "
                  "most 4 are shown",
                  "BirdRandomizer on 'Flock': birdObjects entry 1 is empty"}));

    // An empty list draws only the number to show.
    randomizer->birdObjects.clear();
    scene.GetRandom().Seed(3);
    // Repeats the single draw for the number to show, with minimum 5 and maximum 6 + 1. With no
    // positions to shuffle, nothing else may be taken from the generator.
    scene.GetRandom().Range(5, 7);
    const std::uint32_t next = scene.GetRandom().NextBits();
    scene.GetRandom().Seed(3);
    randomizer->RandomizeBirds();
    EXPECT_EQ(scene.GetRandom().NextBits(), next);
}

TEST_F(BirdRandomizerTest, EveryEnableOfTheActivatorDrawsAnew) {
    MakeRandomizer(8);
    engine::GameObject& trigger = scene.CreateObject("Trigger");
    // Inactive until the randomizer is assigned, so the first draw happens at the SetActive(true)
    // after seeding.
    trigger.SetActive(false);
    trigger.AddComponent<ObjectAActivator>().birdRandomizer = randomizer;

    scene.GetRandom().Seed(11);
    const std::vector<bool> first = ExpectedSelection(scene.GetRandom(), 8, 1, 5);
    // Continues from where the first selection left the generator, so it matches the second enable
    // only if switching the trigger off in between draws nothing.
    const std::vector<bool> second = ExpectedSelection(scene.GetRandom(), 8, 1, 5);
    scene.GetRandom().Seed(11);
    trigger.SetActive(true);
    EXPECT_EQ(Selection(), first);
    trigger.SetActive(false);
    EXPECT_EQ(Selection(), first) << "switching the activator off changes nothing";
    trigger.SetActive(true);
    EXPECT_EQ(Selection(), second);

    // Without a randomizer an enable does nothing, not even a draw.
    engine::GameObject& idle = scene.CreateObject("Idle");
    idle.SetActive(false);
    idle.AddComponent<ObjectAActivator>();
    scene.GetRandom().Seed(11);
    // The first bits after seeding. Getting them again after the enable means the generator was
    // not touched.
    const std::uint32_t next = scene.GetRandom().NextBits();
    scene.GetRandom().Seed(11);
    idle.SetActive(true);
    EXPECT_EQ(scene.GetRandom().NextBits(), next);
    EXPECT_EQ(Selection(), second);
}

}  // namespace
