/*
 * Loads a scene from JSON text and checks that units, the values in their slots and a trigger's
 * script arrive as the right types with the right settings. Both tests fill a TypeRegistry first,
 * because the loader turns the "type" names in the text into objects through it. The first test
 * also writes the scene, loads the result into a second scene and writes that again, expecting the
 * same text. The second feeds in a unit of the wrong kind and expects an error and an empty scene.
 */
#include <gtest/gtest.h>

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/CompareNumber.h"
#include "tovra/platform/characters/Condition.h"
#include "tovra/platform/characters/GetGameObjectInstance.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/InputValueVector2Constant.h"
#include "tovra/platform/characters/InstructionLog.h"
#include "tovra/platform/characters/PropertyGetGameObject.h"
#include "tovra/platform/characters/RegisterCharacterTypes.h"
#include "tovra/platform/characters/Trigger.h"
#include "tovra/platform/characters/UnitMotionController.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"

namespace {

// A player unit with the slots a scene fills in: a stick that stands in its slot's place, a
// getter and a comparison.
class StickPlayer : public characters::UnitPlayer {
public:
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        // The base call brings in the inherited settings. The scene's "m_IsControllable" depends
        // on it, since that key is not listed here.
        UnitPlayer::DescribeSettings(settings);
        // The names are the keys used in the scene text, so a change here needs the same change in
        // kScene.
        settings("movementInput", movementInput);
        settings("pivot", pivot);
        settings("threshold", threshold);
    }
    characters::InputPropertyVector2 movementInput;
    characters::PropertyGetGameObject pivot;
    characters::CompareNumber threshold;
};

// Where a slot can hold different classes, "type" picks one. Parts of a fixed class, such as
// "time", "threshold" and "m_Acceleration", list their settings directly. The null for "facing"
// asks for an empty slot, and "Player/Head" names a child that the text declares after the
// component that refers to it.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Player",
     "components": [
       {"type": "Character", "isPlayer": true, "time": {"m_UpdateTime": "UnscaledTime"},
        "player": {"type": "StickPlayer", "m_IsControllable": false,
                   "movementInput": {"type": "InputValueVector2Constant", "m_Value": [0.5, 1]},
                   "pivot": {"type": "GetGameObjectInstance", "m_GameObject": "Player/Head"},
                   "threshold": {"m_Comparison": "Less",
                                 "m_CompareTo": {"type": "GetDecimalConstant", "m_Value": 0.5}}},
        "motion": {"type": "UnitMotionController", "m_Speed": 2.5, "m_InteractionRadius": 3,
                   "m_InteractionMode": {"type": "InteractionModeDistance"},
                   "m_Acceleration": {"m_UseAcceleration": false}},
        "facing": null}
     ],
     "children": [{"name": "Head"}]},
    {"name": "Lever",
     "components": [
       {"type": "Interactive"},
       {"type": "Trigger", "m_TriggerType": "OnInteract",
        "m_Conditions": [],
        "m_Instructions": [{"type": "InstructionLog", "m_Text": "pulled"}]}
     ]}
  ]
})";

TEST(CharacterSceneFile, LoadsUnitsSlotsAndScriptsAndWritesThemBack) {
    scenefile::TypeRegistry registry;
    characters::RegisterCharacterTypes(registry);
    // The framework's own registration does not cover this test's class. It must be added before
    // loading, under the very name that kScene uses.
    registry.Register<StickPlayer>("StickPlayer");

    engine::Scene scene;
    scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(scene, kScene);
    // Stops the test here on failure, because the lines below dereference what the scene should
    // contain.
    ASSERT_TRUE(result.Ok()) << result.ToString();

    auto* character = scene.Find("Player")->GetComponent<characters::Character>();
    ASSERT_NE(character, nullptr);
    // No step has been run, so loading by itself has to start the character.
    EXPECT_TRUE(character->IsStarted());
    // Has to be checked before the second scene is loaded below, because that creates another
    // character with the player flag and the last one created takes over.
    EXPECT_EQ(characters::Character::PlayerCharacter(), character);
    EXPECT_EQ(character->Time().Mode(), characters::TimeMode::UpdateMode::UnscaledTime);
    EXPECT_EQ(character->Facing(), nullptr);

    auto* player = dynamic_cast<StickPlayer*>(character->Player());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Character(), character);
    EXPECT_FALSE(player->IsControllable());
    EXPECT_EQ(player->movementInput.Read(), engine::Vector2(0.5f, 1.0f));
    characters::Args args(&character->GetGameObject());
    EXPECT_EQ(player->pivot.Get(args), scene.Find("Player/Head"));
    // Covers both settings at once: "Less" becomes the sign and the nested constant supplies 0.5.
    EXPECT_EQ(player->threshold.Text(), "< 0.5");

    auto& motion = static_cast<characters::UnitMotionController&>(*character->Motion());
    EXPECT_FLOAT_EQ(motion.LinearSpeed(), 2.5f);
    EXPECT_FLOAT_EQ(motion.InteractionRadius(), 3.0f);
    EXPECT_FALSE(motion.UseAcceleration());
    EXPECT_FLOAT_EQ(motion.Acceleration(), 10.0f);  // unlisted keys keep their defaults

    auto* trigger = scene.Find("Lever")->GetComponent<characters::Trigger>();
    ASSERT_EQ(trigger->m_Instructions.Instructions().size(), 1u);
    // The title contains the text setting, so this checks the instruction's class and its value
    // together.
    EXPECT_EQ(trigger->m_Instructions.Instructions()[0]->Title(), "Log \"pulled\"");

    std::string written = scenefile::SceneWriter(registry).Write(scene);
    engine::Scene again;
    scenefile::LoadResult reloaded = scenefile::SceneLoader(registry).Load(again, written);
    ASSERT_TRUE(reloaded.Ok()) << reloaded.ToString() << written;
    // Compares two written texts, not the result with kScene, whose layout and omitted keys the
    // writer need not reproduce.
    EXPECT_EQ(scenefile::SceneWriter(registry).Write(again), written);
}

TEST(CharacterSceneFile, WrongTypeInASlotIsAnError) {
    scenefile::TypeRegistry registry;
    characters::RegisterCharacterTypes(registry);
    engine::Scene scene;
    scenefile::LoadResult result =
        scenefile::SceneLoader(registry).Load(scene, R"({"objects": [{"name": "P", "components": [
            {"type": "Character", "motion": {"type": "UnitDriverTransform"}}]}]})");
    ASSERT_FALSE(result.Ok());
    // The text puts a driver unit into the motion slot. The message has to name the kind of unit
    // the slot wants, so that the author of a scene can find the mistake.
    EXPECT_NE(result.ToString().find("UnitMotion"), std::string::npos) << result.ToString();
    // A failed load leaves nothing behind, not even the object P that held the bad component.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

}  // namespace
