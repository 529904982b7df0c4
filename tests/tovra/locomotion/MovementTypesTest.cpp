/*
 * Checks the movement units through the type registry, by name, as a scene file would reach them.
 * One test walks a table of types, creates each one and compares its display name, catalogue
 * entry, operations and stored setting keys. The other loads a scene text into live components,
 * inspects the resulting units and references, then writes the scene out and loads it again. Both
 * depend on the fixture having filled the registry first, since it serves creation, loading and
 * writing alike.
 */
#include "tovra/locomotion/units/MovementTypes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tovra/input/InputTypes.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/input/InputXRButtonHeld.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn.h"
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn6DOF.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn6DOF.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRFlyingMovement.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/RegisterCharacterTypes.h"
#include "tovra/platform/characters/Unit.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/PhysicsTypes.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"
#include "tovra/platform/scenefile/SettingsJson.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

using Names = std::vector<std::string>;

// Keeps the declared names in the order they arrive, so comparing the list with an expected one
// checks order as well as content.
class OperationNames : public engine::OperationVisitor {
public:
    // The name comes in as a view, so it is copied into a string that stays valid after the call.
    // The operation itself is not needed here.
    void Declare(std::string_view name, const engine::Operation&) override {
        names.emplace_back(name);
    }
    Names names;
};

// GoogleTest builds a new fixture object for each test, so neither test sees types that the other
// one registered.
class MovementTypesTest : public ::testing::Test {
protected:
    // The scene text mixes characters, box colliders, XR input sources and movement units, so all
    // four groups have to be registered before anything is looked up or loaded.
    void SetUp() override {
        characters::RegisterCharacterTypes(registry);
        physics::RegisterPhysicsTypes(registry);
        tovra::RegisterInputTypes(registry);
        tovra::RegisterMovementTypes(registry);
    }
    scenefile::TypeRegistry registry;
};

TEST_F(MovementTypesTest, EveryUnitIsRegisteredWithItsEntrySettingsAndOperations) {
    // One row is the full expectation for one type. A null title means that the catalogue entry
    // must be absent, while empty settings skip the key check instead of demanding that there are
    // no keys.
    struct Case {
        const char* type;
        const char* displayName;
        const char* title;  // null: no catalogue entry
        const char* category;
        const char* description;
        // Keys in the order they are written, with "type" in front. Adding, renaming or reordering
        // a setting of a unit means changing its row.
        Names settings;
        Names operations;
    };
    // Both snap turn units carry the same description, so the two rows share one text.
    const char* const snapText =
        "Rotates the XR Character around a pivot instantly by a fixed angle per press";
    // Display names repeat: two rows say "Directional" and four say "Input Direction". Only the
    // type name tells the rows apart.
    const Case cases[] = {
        {"UnitMotionControllerXR",
         "Motion Controller",
         "XR Motion Controller",
         "XR Motion Controller",
         "Motion system that defines how the XR Character responds to external stimulus",
         {},
         {}},
        {"UnitDriverRigidbodyXR", "Rigidbody", nullptr, nullptr, nullptr, {}, {}},
        {"UnitPlayerXRStandardMovement",
         "Directional",
         "XR Standard Movement",
         "XR/Standard Movement",
         "Character module for Standard XR rig",
         {"type", "m_IsControllable", "movementInput", "jumpInput", "crouchInput",
          "directionController"},
         {}},
        {"UnitPlayerXRFlyingMovement",
         "Directional",
         "XR Flying Movement",
         "XR/Flying Movement",
         "Character module for flying XR rig",
         {"type", "m_IsControllable", "movementInput", "heaveUpInput", "heaveDownInput",
          "directionController", "noclip", "colliders"},
         {"ToggleNoclip"}},
        {"UnitFacingXRSmoothTurn",
         "Input Direction",
         "XR Smooth Rotation",
         "XR/XR Smooth Rotation",
         "Rotates the XR Character smoothly around a pivot",
         {"type", "m_Input", "pivot", "sensitivity", "deadZone", "m_Axonometry"},
         {}},
        {"UnitFacingXRSmoothTurn6DOF",
         "Input Direction",
         "XR Smooth Rotation 6DOF",
         "XR/XR Smooth Rotation 6DOF",
         "Rotates the XR Character smoothly around a pivot in all degrees",
         {"type", "m_Input", "rollToggleInput", "resetRotationInput", "resetDuration", "pivot",
          "sensitivity", "deadzoneX", "deadzoneY", "head", "m_Axonometry"},
         {"ToggleRoll", "ResetRotation"}},
        {"UnitFacingXRSnapTurn",
         "Input Direction",
         "XR Snap Rotation",
         "XR/XR Snap Rotation",
         snapText,
         {"type", "m_Input", "pivot", "snapAngle", "snapDeadzone", "m_Axonometry"},
         {}},
        {"UnitFacingXRSnapTurn6DOF",
         "Input Direction",
         "XR Snap Rotation 6DOF",
         "XR/XR Snap Rotation 6DOF",
         snapText,
         {"type", "m_Input", "resetRotationInput", "toggleRollInput", "resetDuration", "snapAngle",
          "pivot", "head", "m_Axonometry"},
         {"ToggleRoll", "ResetRotation"}},
    };
    for (const Case& c : cases) {
        // Adds the type name to every failure inside the loop body, which would otherwise not show
        // the row it came from.
        SCOPED_TRACE(c.type);
        const scenefile::TypeInfo* info = registry.Find(c.type);
        // The pointer is dereferenced further down, so a missing type has to end the test here. An
        // ASSERT leaves the whole test, so the rows after it are not run.
        ASSERT_NE(info, nullptr);
        auto instance = registry.Create(c.type);
        // The created object stays owned by instance, and unit only borrows it until the end of
        // this pass of the loop. The cast gives null when the type is not a unit.
        auto* unit = dynamic_cast<characters::Unit*>(instance.get());
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->ToString(), c.displayName);
        if (c.title == nullptr) {
            EXPECT_FALSE(info->catalogue.has_value());
        } else {
            // The entry is optional, so its presence is asserted before the three texts are read
            // through it.
            ASSERT_TRUE(info->catalogue.has_value());
            EXPECT_EQ(info->catalogue->title, c.title);
            EXPECT_EQ(info->catalogue->category, c.category);
            EXPECT_EQ(info->catalogue->description, c.description);
        }
        OperationNames operations;
        // The unit declares its operations to the visitor one after the other. For
        // UnitFacingXRSmoothTurn6DOF the list must be ToggleRoll, then ResetRotation; a unit
        // without operations must leave it empty.
        unit->DescribeOperations(operations);
        EXPECT_EQ(operations.names, c.operations);
        if (c.settings.empty()) {
            continue;  // the motion unit and the driver have their own tests of their settings
        }
        Names keys;
        // An ordered_json keeps keys in the order of insertion, whereas the default json type
        // sorts them by name. The comparison of key order below relies on that.
        const nlohmann::ordered_json stored = scenefile::WriteSettings(*unit, true, &registry);
        for (const auto& [key, value] : stored.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, c.settings);
    }
}

// Between them the four characters use both player units and all four facing units. References are
// written as an object path such as "Player/Head", or as object and component such as
// "Wall#BoxCollider". Wall and Gate come after the Player that names them, so references to later
// objects are covered too. Settings left out of a unit are meant to keep their defaults.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Player",
     "components": [
       {"type": "Character", "isPlayer": true,
        "player": {"type": "UnitPlayerXRFlyingMovement",
                   "movementInput": {"type": "InputValueXRControllerJoystick",
                                     "controller": "Left"},
                   "heaveUpInput": {"type": "InputXRButtonHeld", "m_Button": "PrimaryButton"},
                   "heaveDownInput": {"type": "InputXRButtonHeld",
                                      "m_Button": "SecondaryButton"},
                   "directionController": "Player/Head",
                   "noclip": true,
                   "colliders": ["Wall#BoxCollider", "Gate#BoxCollider"]},
        "motion": {"type": "UnitMotionControllerXR", "m_Speed": 3},
        "driver": null,
        "facing": {"type": "UnitFacingXRSnapTurn6DOF", "snapAngle": 30, "resetDuration": 0.25,
                   "toggleRollInput": {"type": "InputXRButtonPress", "m_Button": "Menu"},
                   "head": "Player/Head",
                   "pivot": {"type": "GetGameObjectInstance", "m_GameObject": "Player/Head"}}}
     ],
     "children": [{"name": "Head"}]},
    {"name": "Walker",
     "components": [
       {"type": "Character",
        "player": {"type": "UnitPlayerXRStandardMovement", "directionController": "Player/Head",
                   "jumpInput": {"type": "InputXRButtonPress", "m_Button": "PrimaryButton"}},
        "motion": {"type": "UnitMotionControllerXR"},
        "driver": null,
        "facing": {"type": "UnitFacingXRSmoothTurn6DOF", "sensitivity": 45, "deadzoneY": 0.4}}]},
    {"name": "Turner",
     "components": [
       {"type": "Character", "driver": null,
        "facing": {"type": "UnitFacingXRSmoothTurn", "deadZone": 0.25}}]},
    {"name": "Snapper",
     "components": [
       {"type": "Character", "driver": null,
        "facing": {"type": "UnitFacingXRSnapTurn", "snapDeadzone": 0.6}}]},
    {"name": "Wall", "components": [{"type": "BoxCollider"}]},
    {"name": "Gate", "components": [{"type": "BoxCollider"}]}
  ]
})";

TEST_F(MovementTypesTest, ASceneFileCarriesTheUnitsAndWritesThemBack) {
    engine::Scene scene;
    scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(scene, kScene);
    // Everything below looks objects up by name and uses what it finds, so a failed load stops
    // here and prints the loader's own report.
    ASSERT_TRUE(result.Ok()) << result.ToString();

    auto* character = scene.Find("Player")->GetComponent<characters::Character>();
    auto* flying = dynamic_cast<tovra::UnitPlayerXRFlyingMovement*>(character->Player());
    ASSERT_NE(flying, nullptr);
    // Compares addresses: the path must resolve to the transform of the loaded child itself, not
    // to an equal one.
    EXPECT_EQ(flying->directionController.Get(), &scene.Find("Player/Head")->GetTransform());
    ASSERT_EQ(flying->colliders.size(), 2u);
    // The text sets no trigger flag on either box and no frame is stepped, so the flag has to come
    // from the unit's "noclip": true while the scene loads.
    EXPECT_TRUE(flying->colliders[0]->IsTrigger()) << "noclip applied at start-up";
    // Gate is the second entry of the list and is reached through the scene this time, which shows
    // that the change arrived at the scene's own collider.
    EXPECT_TRUE(scene.Find("Gate")->GetComponent<physics::BoxCollider>()->IsTrigger());
    // The slot hands out its source through a general type. The cast checks which concrete source
    // the text created, and gives null for a different one.
    auto* stick =
        dynamic_cast<tovra::InputValueXRControllerJoystick*>(flying->movementInput.Source());
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->controller, tovra::WhichController::Left);
    auto* heaveDown = dynamic_cast<tovra::InputXRButtonHeld*>(flying->heaveDownInput.Source());
    ASSERT_NE(heaveDown, nullptr);
    EXPECT_EQ(heaveDown->m_Button, tovra::XRButtons::SecondaryButton);

    auto* snap = dynamic_cast<tovra::UnitFacingXRSnapTurn6DOF*>(character->Facing());
    ASSERT_NE(snap, nullptr);
    // 30 and 0.25 have exact float values, so plain equality is enough.
    EXPECT_EQ(snap->snapAngle, 30.0f);
    EXPECT_EQ(snap->resetDuration, 0.25f);
    EXPECT_EQ(snap->head.Get(), &scene.Find("Player/Head")->GetTransform());
    // The pivot is not a stored pointer but a getter that is evaluated with arguments. Empty
    // arguments will do, because this one names its object outright.
    EXPECT_EQ(snap->pivot.Get(characters::Args()), scene.Find("Player/Head"));
    auto* toggle = dynamic_cast<tovra::InputXRButtonPress*>(snap->toggleRollInput.Source());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->m_Button, tovra::XRButtons::Menu);
    EXPECT_NE(dynamic_cast<tovra::InputXRButtonPress*>(snap->resetRotationInput.Source()), nullptr)
        << "an unlisted slot keeps its default source";
    // The "m_Speed" of 3 is read back through the general motion interface.
    EXPECT_EQ(character->Motion()->LinearSpeed(), 3.0f);

    auto* walker = scene.Find("Walker")->GetComponent<characters::Character>();
    auto* walking = dynamic_cast<tovra::UnitPlayerXRStandardMovement*>(walker->Player());
    ASSERT_NE(walking, nullptr);
    // This unit sits on Walker but points at the head below Player, so references across objects
    // are resolved as well.
    EXPECT_EQ(walking->directionController.Get(), &scene.Find("Player/Head")->GetTransform());
    EXPECT_EQ(dynamic_cast<tovra::InputXRButtonPress*>(walking->jumpInput.Source())->m_Button,
              tovra::XRButtons::PrimaryButton);
    auto* smooth6 = dynamic_cast<tovra::UnitFacingXRSmoothTurn6DOF*>(walker->Facing());
    ASSERT_NE(smooth6, nullptr);
    EXPECT_EQ(smooth6->sensitivity, 45.0f);
    // 0.4 has no exact binary form. Equality still holds because the stored number, narrowed to
    // float, gives the same value as the literal.
    EXPECT_EQ(smooth6->deadzoneY, 0.4f);
    auto* smooth = dynamic_cast<tovra::UnitFacingXRSmoothTurn*>(
        scene.Find("Turner")->GetComponent<characters::Character>()->Facing());
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth->deadZone, 0.25f);
    auto* snapper = dynamic_cast<tovra::UnitFacingXRSnapTurn*>(
        scene.Find("Snapper")->GetComponent<characters::Character>()->Facing());
    ASSERT_NE(snapper, nullptr);
    EXPECT_EQ(snapper->snapDeadzone, 0.6f);

    // The output is not compared with kScene, whose layout and omitted defaults may differ from
    // what the writer produces. Instead the written text is loaded into a second scene and written
    // again: two equal texts show that a round trip changes nothing the writer records.
    const std::string written = scenefile::SceneWriter(registry).Write(scene);
    engine::Scene again;
    scenefile::LoadResult reloaded = scenefile::SceneLoader(registry).Load(again, written);
    // On failure the written text is printed too, since the loader's report refers to that and not
    // to kScene.
    ASSERT_TRUE(reloaded.Ok()) << reloaded.ToString() << written;
    EXPECT_EQ(scenefile::SceneWriter(registry).Write(again), written);
}

}  // namespace
