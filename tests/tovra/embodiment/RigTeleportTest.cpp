/*
 * Stands a physics-driven player rig on a floor, teleports it and compares its feet with the
 * destination, once for each place the provider can be. The rig has to settle before the request,
 * and one more step afterwards shows that the body stays put.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/XROrigin.h"

namespace {

using engine::Vector3;

// The rig's origin is the character's root, half a body above the feet: a teleport must still
// put the feet, not the root, on the destination, whether the provider stands on the rig or on
// an object of its own that names the rig's origin.
TEST(RigTeleportTest, ATeleportPutsTheFeetOnTheDestination) {
    for (bool providerOnRig : {true, false}) {
        engine::Scene scene;
        xr::InputDevices::Of(scene).Simulated().Connect(
            "Head", xr::InputDeviceCharacteristics::HeadMounted);
        scene.GetClock().SetFixedDeltaTime(1.0f / 90.0f);
        engine::GameObject& floor = scene.CreateObject("Floor");
        // The box's top face lies at y = 0, the height of the destination.
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor.AddComponent<physics::BoxCollider>().SetSize(Vector3(40, 1, 40));
        tovra::PlayerRigOptions options;
        options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
        options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
        tovra::PlayerRig rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));
        xr::TeleportationProvider* provider = nullptr;
        if (providerOnRig) {
            // On the rig the provider is given no origin; on an object of its own it has to be
            // handed one.
            provider = &rig.root->AddComponent<xr::TeleportationProvider>();
        } else {
            provider = &scene.CreateObject("Locomotion").AddComponent<xr::TeleportationProvider>();
            provider->m_XROrigin.Reset(rig.origin);
        }
        // Twenty steps, about 0.22 s, let the body come to rest, and the assertion after them
        // makes sure the teleport starts from standing feet.
        for (int i = 0; i < 20; ++i) {
            scene.Step(1.0f / 90.0f);
        }
        ASSERT_NEAR(rig.character->Feet().y, 0.0f, 0.02f);

        xr::TeleportRequest request;
        request.destinationPosition = Vector3(2, 0, 3);
        ASSERT_TRUE(provider->QueueTeleportRequest(request));
        // Read with no step in between, so the request must already have moved the rig when the
        // call returns.
        Vector3 feet = rig.character->Feet();
        EXPECT_NEAR(feet.x, 2.0f, 1e-3f) << providerOnRig;
        EXPECT_NEAR(feet.y, 0.0f, 1e-3f) << providerOnRig;
        EXPECT_NEAR(feet.z, 3.0f, 1e-3f) << providerOnRig;
        // Feet placed inside the floor would be pushed out by the physics, and this step would
        // show it.
        scene.Step(1.0f / 90.0f);
        EXPECT_NEAR(rig.character->Feet().y, 0.0f, 0.02f) << "standing, not climbing out";
    }
}

}  // namespace
