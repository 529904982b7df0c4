// A player rig, a floor to teleport on and a panel with a button, loaded from a scene file.

#include <string>
#include <vector>

#include "tests/platform/xr/XRTestSupport.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/physics/PhysicsTypes.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/RegisterXRTypes.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/UIButton.h"
#include "tovra/platform/xr/XROrigin.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace xr {
namespace {

using engine::Vector2;
using engine::Vector3;

// Receives the button's click. It records calls instead of moving anything, so the test can count
// them.
class HeightPanel : public engine::Component {
public:
    std::vector<std::string> calls;
    void DescribeOperations(engine::OperationVisitor& operations) override {
        // The name is what the scene's m_Operation refers to. The handler captures this, so it may
        // only be called while the panel exists.
        operations("IncreaseHeight", [this](std::string_view) { calls.push_back("+"); });
    }
};

// References are slash-separated object paths, with "#Type" added to name a component. XROrigin
// names children that appear further down, so a reference may point ahead of its target. The floor
// box is 1 high and centred at y -0.5, which puts its top at 0. The "Teleport" ray names no
// controller, yet it has to answer to the stick of the hand it sits under.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "XR Interaction Manager", "components": [{"type": "XRInteractionManager"}]},
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]},
                    {"type": "TeleportationArea", "m_MatchOrientation": "None"}]},
    {"name": "Panel", "transform": {"position": [-3, 1, 1]},
     "components": [{"type": "HeightPanel"}],
     "children": [
       {"name": "Plus", "components": [
         {"type": "BoxCollider", "size": [0.3, 0.3, 0.3], "isTrigger": true},
         {"type": "UIButton", "m_OnClick": [
           {"m_Target": "Panel#HeightPanel", "m_Operation": "IncreaseHeight", "m_Argument": ""}]}]}]},
    {"name": "Player",
     "components": [
       {"type": "XROrigin", "m_CameraFloorOffsetObject": "Player/Camera Offset",
        "m_Camera": "Player/Camera Offset/Main Camera", "m_CameraYOffset": 0.85},
       {"type": "TeleportationProvider"}],
     "children": [
       {"name": "Camera Offset", "children": [
         {"name": "Main Camera", "components": [
           {"type": "TrackedPoseDriver", "m_DeviceCharacteristics": ["HeadMounted"]}]},
         {"name": "Right Hand",
          "components": [
            {"type": "ActionBasedController",
             "m_DeviceCharacteristics": ["HeldInHand", "Controller", "Right"],
             "m_SelectAction": {"m_Usage": "Grip", "m_PressThreshold": 0.7},
             "m_TeleportSelectAction": {"m_Usage": "Primary2DAxis", "m_PressThreshold": 0.6}}],
          "children": [
            {"name": "Ray", "components": [{"type": "XRRayInteractor",
                                            "m_Controller": "Player/Camera Offset/Right Hand"}]},
            {"name": "Teleport", "components": [{"type": "XRRayInteractor",
                                                 "m_SelectInput": "Teleport"}]},
            {"name": "Direct", "components": [{"type": "XRDirectInteractor",
                                               "m_OverlapRadius": 0.05}]}]}]}]}
  ]
})";

class SceneFileTest : public testing::XRFixture {
protected:
    // The names registered here must match the "type" strings in the scene text, and registration
    // has to come before any load.
    void SetUp() override {
        XRFixture::SetUp();
        physics::RegisterPhysicsTypes(registry);
        RegisterXRTypes(registry);
        registry.Register<HeightPanel>("HeightPanel");
    }
    // Shared by the loader and the writer, so both work from the same set of types.
    scenefile::TypeRegistry registry;
};

TEST_F(SceneFileTest, LoadedRigTeleportsAndPressesButtons) {
    SimulatedDevice& head = Registry().Connect("Headset", testing::kHeadset);
    SimulatedDevice& hand = Registry().Connect("Right", testing::kRightController);
    // Local to the camera offset: 0.75 plus the scene's 0.85 gives the eye height of 1.6 checked
    // below.
    head.SetPose(Vector3(0.1f, 0.75f, 0), engine::maths::Identity());
    scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(scene, kScene);
    // Stops the test on a failed load, since the lookups below dereference what Find returns.
    ASSERT_TRUE(result.Ok()) << result.ToString();

    auto* controller =
        scene.Find("Player/Camera Offset/Right Hand")->GetComponent<ActionBasedController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_DeviceCharacteristics, InputDeviceCharacteristics::HeldInHand |
                                                       InputDeviceCharacteristics::Controller |
                                                       InputDeviceCharacteristics::Right);
    EXPECT_EQ(controller->m_SelectAction.m_Usage, FeatureUsage::Grip);
    auto* origin = scene.Find("Player")->GetComponent<XROrigin>();
    // The loaded offset and the headset's pose show in the transforms only after a frame has run.
    Step();
    EXPECT_FLOAT_EQ(scene.Find("Player/Camera Offset")->GetTransform().LocalPosition().y, 0.85f);
    EXPECT_NEAR(scene.Find("Player/Camera Offset/Main Camera")->GetTransform().Position().y, 1.6f,
                1e-5f);

    // Aim the teleport ray down at 45 degrees from 1 m: the floor 1 m ahead of the hand.
    hand.SetPose(Vector3(0.1f, 0.15f, 0), engine::maths::Euler(45, 0, 0));
    // 0.8 is over the action's 0.6 threshold, so this step selects the floor. The drop to 0.1 in
    // the next step releases it, and the release is what teleports.
    hand.Set(CommonUsages::primary2DAxis, Vector2(0, 0.8f));
    Step();
    hand.Set(CommonUsages::primary2DAxis, Vector2(0, 0.1f));
    Step();
    // The hand is at height 0.15 + 0.85 = 1, so the 45 degree ray lands at z 1 with x still 0.1.
    // The head is also at x 0.1, so the rig itself ends up at x 0 and z 1.
    Vector3 feet = origin->CameraFloorWorldPosition();
    EXPECT_NEAR(feet.x, 0.1f, 0.01f);
    EXPECT_NEAR(feet.z, 1.0f, 0.01f);

    // Turn to the panel (now straight to the left) and press the trigger.
    hand.SetPose(Vector3(0.1f, 0.15f, 0), engine::maths::Euler(0, -90, 0));
    Vector3 handWorld = scene.Find("Player/Camera Offset/Right Hand")->GetTransform().Position();
    // Read before the next step, so the transform still has the last applied pose; the height is
    // the same 0.15 + 0.85 in both.
    EXPECT_NEAR(handWorld.y, 1.0f, 1e-4f);
    // Hovering gets a step of its own before the trigger goes down. The hand is now at (0.1, 1, 1)
    // and the button at (-3, 1, 1), so a ray along -x hits it.
    Step();
    auto* ray = scene.Find("Player/Camera Offset/Right Hand/Ray")->GetComponent<XRRayInteractor>();
    ASSERT_NE(ray->HoveredUIElement(), nullptr);
    hand.Set(CommonUsages::triggerButton, true);
    Step();
    // The click comes with the press: the trigger has not been released yet. Exactly one call also
    // shows that the other interactors on this hand did not click as well.
    EXPECT_EQ(scene.Find("Panel")->GetComponent<HeightPanel>()->calls.size(), 1u);

    // What the scene writer stores reads back the same.
    std::string written = scenefile::SceneWriter(registry).Write(scene);
    // Flags are written by name on one line, in the same order as in the loaded text.
    EXPECT_NE(written.find(R"(["HeldInHand", "Controller", "Right"])"), std::string::npos);
    engine::Scene copy;
    scenefile::LoadResult reloaded = scenefile::SceneLoader(registry).Load(copy, written);
    ASSERT_TRUE(reloaded.Ok()) << reloaded.ToString();
    // Comparing the two texts covers all that the writer stores. The copy is not stepped before it
    // is written, so nothing has moved since it was loaded.
    EXPECT_EQ(scenefile::SceneWriter(registry).Write(copy), written);
}

}  // namespace
}  // namespace xr
