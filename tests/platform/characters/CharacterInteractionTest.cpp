/*
 * Checks how a character picks the interactive it targets and how that target is then used. Most
 * tests build an InteractionScene, add interactives with a priority set by hand, step the scene so
 * that a choice is made, and then read the target or the journal of focus and blur events. The
 * priorities live in a mode owned by the motion unit, and the scene keeps a plain pointer to it so
 * that a test can change the ranking between steps. The last test leaves the default mode in place
 * and ranks by distance instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/characters/CharacterTestScene.h"
#include "tovra/platform/characters/InteractionMode.h"
#include "tovra/platform/characters/Interactive.h"

namespace {

using characters::Character;
using characters::IInteractive;
using characters::Interactive;
using characters_test::CharacterTestScene;

// Gives each interactive the priority the test assigned to it, and counts the questions.
class AssignedPriority : public characters::InteractionMode {
public:
    float CalculatePriority(Character*, IInteractive& interactive) override {
        ++asked;
        // Throws for an interactive that was never given a priority, so one that is to be ranked
        // has to come from InteractionScene::Add.
        return priorities.at(&interactive);
    }
    std::map<IInteractive*, float> priorities;
    int asked = 0;
};

struct InteractionScene {
    CharacterTestScene test;
    Character* character;
    // Not owned: the motion unit holds the mode, so this pointer is good as long as that mode
    // stays installed.
    AssignedPriority* mode;
    std::vector<Interactive*> things;

    InteractionScene() {
        // The setup runs inside AddCharacter, before the member character has been assigned, so it
        // has to work through its parameter c.
        character = &test.AddCharacter([&](Character& c) {
            auto assigned = std::make_unique<AssignedPriority>();
            mode = assigned.get();
            c.Motion()->SetInteractionMode(std::move(assigned));
            c.Motion()->SetInteractionRadius(2.0f);
        });
    }

    Interactive& Add(const char* name, engine::Vector3 position, float priority) {
        engine::GameObject& object = test.scene.CreateObject(name);
        object.GetTransform().SetPosition(position);
        Interactive& thing = object.AddComponent<Interactive>();
        // The key is the component's address. It must be registered before the next Step, or the
        // lookup in CalculatePriority finds nothing.
        mode->priorities[&thing] = priority;
        things.push_back(&thing);
        return thing;
    }

    std::string TargetName() {
        IInteractive* target = character->Interaction().Target();
        if (target == nullptr) {
            return "none";
        }
        // The cast relies on targets being Interactive components, which holds here because Add
        // creates no other kind.
        return dynamic_cast<Interactive*>(target)->GetGameObject().Name();
    }
};

struct ChoiceCase {
    std::string name;
    std::vector<float> priorities;
    std::string expected;
};

TEST(CharacterInteraction, ChoosesTheLowestPriorityAtOrBelowTheCeiling) {
    // The ceiling is 9999 and is itself allowed. In the fourth case 1e30 and 9999.5 are both
    // passed over, so c wins with 8000 although it is met last.
    const std::vector<ChoiceCase> cases = {
        {"lowest wins", {5.0f, 3.0f, 7.0f}, "b"},
        {"9999 can be chosen", {9999.0f}, "a"},
        {"above 9999 cannot", {9999.5f}, "none"},
        {"above the ceiling is passed over", {1e30f, 9999.5f, 8000.0f}, "c"},
        {"ties keep the first met", {4.0f, 4.0f, 6.0f}, "a"},
        {"a negative priority is just lower", {1.0f, -2.0f}, "b"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the interactives of earlier cases out of the ranking.
        InteractionScene scene;
        const char* names[] = {"a", "b", "c"};
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            // The third thing sits at (1, 0, 1), about 1.41 from the origin and so inside the
            // radius of 2, which leaves priority to decide.
            scene.Add(names[i], {0.5f * float(i), 0, 1}, c.priorities[i]);
        }
        scene.test.Step();
        EXPECT_EQ(scene.TargetName(), c.expected);
    }
}

TEST(CharacterInteraction, OnlyInteractivesWithinTheRadiusAreRanked) {
    InteractionScene scene;
    scene.Add("far", {0, 0, 2.5f}, 1.0f);
    scene.Add("near", {0, 0, 1.5f}, 50.0f);
    scene.test.Step();
    EXPECT_EQ(scene.TargetName(), "near");
    // The thing at 2.5 lies outside the radius of 2 and is never asked about, though its priority
    // of 1 would beat 50. Once the radius is 3 it wins.
    EXPECT_EQ(scene.mode->asked, 1);
    scene.character->Motion()->SetInteractionRadius(3.0f);
    scene.test.Step();
    EXPECT_EQ(scene.TargetName(), "far");
}

TEST(CharacterInteraction, ChangeOfTargetBlursTheOldThenFocusesTheNew) {
    InteractionScene scene;
    Interactive& a = scene.Add("a", {0, 0, 1}, 2.0f);
    Interactive& b = scene.Add("b", {1, 0, 0}, 3.0f);
    std::vector<std::string> journal;
    auto name = [](IInteractive* target) {
        return dynamic_cast<Interactive*>(target)->GetGameObject().Name();
    };
    scene.character->Interaction().EventFocus.Add([&](Character* who, IInteractive* target) {
        // The "?" makes the journal comparison fail if the event names another character.
        journal.push_back((who == scene.character ? "focus " : "?") + name(target));
    });
    scene.character->Interaction().EventBlur.Add(
        [&](Character*, IInteractive* target) { journal.push_back("blur " + name(target)); });

    scene.test.Step(3);  // the same target every frame: one focus only
    // Lowers b from 3 to 1, below the 2 of a, so the next step moves the target from a to b.
    scene.mode->priorities[&b] = 1.0f;
    scene.test.Step();
    a.GetGameObject().SetActive(false);  // b stays the target
    scene.test.Step();
    b.GetGameObject().SetActive(false);  // no interactive left
    scene.test.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"focus a", "blur a", "focus b", "blur b"}));
    EXPECT_EQ(scene.TargetName(), "none");
}

TEST(CharacterInteraction, InteractUsesTheCurrentTarget) {
    InteractionScene scene;
    // With no target yet, Interact reports false instead of using anything.
    EXPECT_FALSE(scene.character->Interaction().Interact());
    Interactive& lever = scene.Add("lever", {0, 0, 1}, 1.0f);
    Character* usedBy = nullptr;
    int stops = 0;
    lever.EventInteract.Add([&](Character* who) { usedBy = who; });
    lever.EventStop.Add([&] { ++stops; });
    // The target is chosen during a step, so the lever cannot be used until one has run.
    scene.test.Step();
    EXPECT_TRUE(scene.character->Interaction().Interact());
    EXPECT_EQ(usedBy, scene.character);
    EXPECT_TRUE(lever.IsInteracting());
    scene.character->Interaction().Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(lever.IsInteracting());
}

TEST(CharacterInteraction, DefaultModeRanksByDistanceFromTheRoot) {
    CharacterTestScene test;
    Character& character = test.AddCharacter();
    character.GetTransform().SetPosition({0, 1, 0});
    auto add = [&](const char* name, engine::Vector3 position) {
        engine::GameObject& object = test.scene.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return &object.AddComponent<Interactive>();
    };
    // Measured from the root at (0, 1, 0) this one is 1.5 away and the other 1.2. Adding the
    // farther one first shows that creation order does not decide.
    add("farther", {1.5f, 1, 0});
    Interactive* closer = add("closer", {0, 1, -1.2f});
    test.Step();
    EXPECT_EQ(character.Interaction().Target(), closer);
}

}  // namespace
