/*
 * Checks the hand-related types from the scene author's side: first their catalogue texts, then a
 * complete hand wired in scene-file text. The second test connects a simulated controller, builds
 * a separate player rig, loads the text and inspects the references and settings that the load
 * filled in. One scene step then runs the script in the file, whose haptic instruction must reach
 * the device and let the following log instruction run. The order matters: the rig has to exist
 * before the script looks for a player.
 */
#include "tovra/interaction/HandTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tovra/interaction/HandTestSupport.h"
#include "tovra/PlayerRigBuilder.h"
#include "tovra/SystemTypes.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/interaction/InstructionXRHaptic.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/locomotion/units/MovementTypes.h"
#include "tovra/locomotion/units/UnitPlayerXRTeleportMovement.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace {

// Holds everything a scene file may name, as the loading test mixes characters, interactors,
// triggers and instructions. The catalogue test registers just the hand and movement types.
scenefile::TypeRegistry AllTypes() {
    scenefile::TypeRegistry registry;
    tovra::RegisterAllTypes(registry);
    return registry;
}

// Compares one catalogue entry field by field. The assertions guard the dereferences and the
// indexing that follow them, but they leave only this helper: the calling test goes on with its
// next type.
void ExpectCatalogue(const scenefile::TypeRegistry& registry, const char* type,
                     const scenefile::CatalogueEntry& expected) {
    const scenefile::TypeInfo* info = registry.Find(type);
    ASSERT_NE(info, nullptr) << type;
    ASSERT_TRUE(info->catalogue.has_value()) << type;
    EXPECT_EQ(info->catalogue->title, expected.title);
    EXPECT_EQ(info->catalogue->category, expected.category);
    EXPECT_EQ(info->catalogue->description, expected.description);
    EXPECT_EQ(info->catalogue->keywords, expected.keywords);
    // Equal sizes are required before the loop, which indexes both lists by the same position.
    // Parameters must therefore match in order as well.
    ASSERT_EQ(info->catalogue->parameters.size(), expected.parameters.size()) << type;
    for (std::size_t i = 0; i < expected.parameters.size(); ++i) {
        EXPECT_EQ(info->catalogue->parameters[i].name, expected.parameters[i].name);
        EXPECT_EQ(info->catalogue->parameters[i].description, expected.parameters[i].description);
    }
}

TEST(HandTypesTest, CatalogueEntriesReadAsTheAuthorSeesThem) {
    scenefile::TypeRegistry registry;
    tovra::RegisterHandTypes(registry);
    tovra::RegisterMovementTypes(registry);
    ASSERT_NE(registry.Find("TovraInteractorManager"), nullptr);
    // The bridge is placed on objects as a component, while the two types checked below are a
    // movement unit and an instruction, which sit inside a component's settings.
    EXPECT_TRUE(registry.Find("TovraInteractorManager")->isComponent);
    ExpectCatalogue(registry, "UnitPlayerXRTeleportMovement",
                    {"XR Teleport Movement",
                     "XR/Teleport Movement",
                     "Character module for Teleport movement",
                     {},
                     {}});
    ExpectCatalogue(registry, "InstructionXRHaptic",
                    {"XR Haptic (Controller Target)",
                     "XR/XR Haptic (Controller Target)",
                     "Triggers Haptic Feedback on XR Controller",
                     {"XR", "Haptic"},
                     {{"Amplitude", "How strong to trigger haptics"},
                      {"Duration", "How long to trigger haptics"},
                      {"Target", "which controller to trigger haptic feedback on"}}});
}

// A hand wired in a scene file, as the editor stores it: the bridge's references, the unit's
// aiming hand, dead zone and stick, all live once the load ends.
TEST(HandTypesTest, ASceneFileWiresTheHandTheUnitAndTheScript) {
    engine::Scene scene;
    auto& devices = xr::InputDevices::Of(scene).Simulated();
    devices.Connect("Right", hand_testing::kRightController);
    std::vector<std::string> impulses;
    // Only the device name is kept, because this test asks which hand vibrated; strength and
    // length are covered by the haptic instruction's own tests.
    devices.hapticImpulseRecorded.Add(
        [&](const xr::SimulatedDevice& device, const xr::HapticImpulseRecord&) {
            impulses.push_back(device.Name());
        });

    // References are written as an object path, a # and the component type. The unit's
    // teleportAimHand names a component that appears further down in the text, so a reference can
    // only be resolved after the objects it may point to have been created.
    const char* text = R"({"objects": [
        {"name": "Player", "components": [
            {"type": "XRCharacter", "isPlayer": true,
             "player": {"type": "UnitPlayerXRTeleportMovement", "deadZone": 0.3,
                        "teleportAimHand": "Player/Right Controller#TovraInteractorManager",
                        "movementInput": {"type": "InputValueXRControllerJoystick",
                                          "controller": "Left"}}}],
         "children": [
            {"name": "Right Controller", "components": [
                {"type": "ActionBasedController"},
                {"type": "TovraInteractorManager",
                 "directInteractor": "Player/Right Controller/Direct#XRDirectInteractor",
                 "rayInteractor": "Player/Right Controller/Ray#XRRayInteractor",
                 "teleportInteractor": "Player/Right Controller/Teleport#XRRayInteractor",
                 "character": "Player#XRCharacter"}],
             "children": [
                {"name": "Direct", "components": [{"type": "XRDirectInteractor"}]},
                {"name": "Ray", "components": [{"type": "XRRayInteractor"}]},
                {"name": "Teleport", "active": false,
                 "components": [{"type": "XRRayInteractor", "m_SelectInput": "Teleport"}]}]}]},
        {"name": "Script", "components": [
            {"type": "Trigger", "m_TriggerType": "OnStart", "m_Instructions": [
                {"type": "InstructionXRHaptic", "target": "Right", "duration": 0.25,
                 "amplitude": 0.75},
                {"type": "InstructionLog", "m_Text": "after the haptic"}]}]}
    ]})";

    // The script's rig: a built one, the player instance.
    engine::LogCapture log;
    // The haptic instruction takes its controllers from the player rig and does nothing without
    // one. The "Right Controller" in the text is not part of this rig, so the impulse expected
    // below comes through the built rig's right hand.
    tovra::PlayerRigOptions options;
    options.name = "Built Rig";
    tovra::PlayerRigBuilder::Build(scene, std::move(options));

    scenefile::TypeRegistry registry = AllTypes();
    const scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(scene, text);
    // Stops here with the loader's messages if the load failed, since the lookups below
    // dereference what they find.
    ASSERT_TRUE(result.Ok()) << result.ToString();

    engine::GameObject* hand = scene.Find("Player/Right Controller");
    auto* bridge = hand->GetComponent<tovra::TovraInteractorManager>();
    auto* character = scene.Find("Player")->GetComponent<tovra::XRCharacter>();
    EXPECT_EQ(bridge->character.Get(), character);
    EXPECT_EQ(bridge->directInteractor.Get(),
              scene.Find("Player/Right Controller/Direct")->GetComponent<xr::XRDirectInteractor>());
    // This object is stored inactive, yet it is found by path and the bridge's reference to it is
    // filled in.
    auto* teleport =
        scene.Find("Player/Right Controller/Teleport")->GetComponent<xr::XRRayInteractor>();
    EXPECT_EQ(bridge->teleportInteractor.Get(), teleport);
    EXPECT_TRUE(teleport->IsTeleportMode());
    xr::XRRayInteractor* ray = bridge->rayInteractor.Get();
    ASSERT_NE(ray, nullptr);
    // The bridge subscribes when it is enabled and bridges nothing if its ray is missing at that
    // moment. Finding the listener here shows that the references were set before the enabling.
    EXPECT_TRUE(
        ray->hoverEntered.Contains<&tovra::TovraInteractorManager::OnRayHoverEntered>(bridge))
        << "subscribed once the references were filled in";

    // The character hands out its unit through a general type, so the cast also proves which unit
    // the file created.
    auto* unit = dynamic_cast<tovra::UnitPlayerXRTeleportMovement*>(character->Player());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->teleportAimHand.Get(), bridge);
    EXPECT_EQ(unit->deadZone, 0.3f);
    auto* stick =
        dynamic_cast<tovra::InputValueXRControllerJoystick*>(unit->movementInput.Source());
    ASSERT_NE(stick, nullptr);
    // The joystick value starts out with the right hand, so Left can only have come from the file.
    EXPECT_EQ(stick->controller, tovra::WhichController::Left);

    // The script ran at the start: the vibration does not hold up the next instruction.
    scene.Step(1.0f / 90.0f);
    // One step lasts about 0.011 seconds and the vibration 0.25, yet the log line is already there
    // after that step. An instruction that waited for its vibration would need some 23 steps.
    EXPECT_EQ(impulses, std::vector<std::string>{"Right"});
    EXPECT_EQ(log.Count("after the haptic"), 1u);
    devices.Clear();
}

}  // namespace
