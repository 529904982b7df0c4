/*
 * Builds a small scene with two simulated devices and a floor, then hands the motion, driver,
 * player and facing units to the rig builder, keeping plain pointers to some of them. A test sets
 * a velocity, a jump or the stick, steps the scene with Frames, and reads the outcome from Feet,
 * Velocity and the recorded landings and jumps. Input set between calls to Frames has no effect
 * until the next step.
 */
#pragma once
// A player on a floor for the driver's and the motion unit's tests: the rig built by the
// player-rig builder with the XR motion unit and the rigid-body driver, a simulated headset at
// rest and a simulated right controller, 90 frames a second with one physics step each, and a
// player unit that asks for a set velocity every frame (or the player and facing units a test
// gives).

#include <memory>
#include <vector>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/UnitFacing.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/PhysicsMaterial.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace locomotion_testing {

// The velocity stays in force until the test changes it, while jumpNow is used up by the first
// update that sees it.
class RequestingPlayer : public characters::UnitPlayer {
public:
    engine::Vector3 velocity{0.0f};
    bool jumpNow = false;
    void OnUpdate() override {
        characters::UnitPlayer::OnUpdate();
        if (jumpNow) {
            // Asked for before this frame's move request; clearing the flag afterwards makes one
            // set flag give one jump request, not one per frame.
            Character()->Motion()->Jump();
            jumpNow = false;
        }
        Character()->Motion()->MoveToDirection(velocity, characters::Space::World, 0);
    }
};

// The event handlers hold this fixture's address, so it must stay where it was constructed; a
// copy's events would still be recorded in the first one.
class DriverFixture {
public:
    static constexpr float kFrame = 1.0f / 90.0f;
    static constexpr auto kRightController =
        xr::InputDeviceCharacteristics::HeldInHand | xr::InputDeviceCharacteristics::Controller |
        xr::InputDeviceCharacteristics::TrackedDevice | xr::InputDeviceCharacteristics::Right;

    explicit DriverFixture(engine::Vector3 feet = {0, 0, 0}, bool withFloor = true,
                           std::unique_ptr<characters::UnitPlayer> playerUnit = nullptr,
                           std::unique_ptr<characters::UnitFacing> facingUnit = nullptr) {
        auto& devices = xr::InputDevices::Of(scene).Simulated();
        devices.Clear();
        head = &devices.Connect("Head", xr::InputDeviceCharacteristics::HeadMounted);
        right = &devices.Connect("Right Controller", kRightController);
        // Matches the length Frames passes to Step. Changing only one of them would break the one
        // physics step per frame.
        scene.GetClock().SetFixedDeltaTime(kFrame);
        if (withFloor) {
            // One unit high and centred at -0.5, so its top lies at y = 0, level with the default
            // feet position.
            AddBox("Floor", {0, -0.5f, 0}, {200, 1, 200});
        }
        tovra::PlayerRigOptions options;
        options.feetPosition = feet;
        auto motionUnit = std::make_unique<tovra::UnitMotionControllerXR>();
        // Taken before the unit is moved into the options, which leaves the local pointer empty.
        motion = motionUnit.get();
        auto driverUnit = std::make_unique<tovra::UnitDriverRigidbodyXR>();
        driver = driverUnit.get();
        // With a unit from the test, player stays null, so velocity and jumpNow can't be used.
        if (playerUnit == nullptr) {
            auto requesting = std::make_unique<RequestingPlayer>();
            player = requesting.get();
            playerUnit = std::move(requesting);
        }
        options.motion = std::move(motionUnit);
        options.driver = std::move(driverUnit);
        options.player = std::move(playerUnit);
        options.facing = std::move(facingUnit);
        rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));
        // Added after the build, so only events raised from here on are recorded.
        rig.character->EventLand.Add([this](float speed) { landings.push_back(speed); });
        rig.character->EventJump.Add([this](float force) { jumps.push_back(force); });
    }

    // Runs before the members are destroyed, so the scene is still there to look up its devices.
    ~DriverFixture() { xr::InputDevices::Of(scene).Simulated().Clear(); }

    engine::GameObject& AddBox(const char* name, engine::Vector3 center, engine::Vector3 size) {
        engine::GameObject& box = scene.CreateObject(name);
        box.GetTransform().SetPosition(center);
        box.AddComponent<physics::BoxCollider>().SetSize(size);
        return box;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Step(kFrame);
        }
    }

    engine::Vector3 Feet() const { return rig.character->Feet(); }
    engine::Vector3 Velocity() const { return driver->WorldMoveDirection(); }
    void Stick(float x, float y) { right->Set(xr::CommonUsages::primary2DAxis, {x, y}); }

    // Declared before the scene, so it is constructed first and destroyed after it.
    engine::LogCapture log;
    engine::Scene scene;
    xr::SimulatedDevice* head = nullptr;
    xr::SimulatedDevice* right = nullptr;
    tovra::PlayerRig rig;
    tovra::UnitMotionControllerXR* motion = nullptr;
    tovra::UnitDriverRigidbodyXR* driver = nullptr;
    // The fixture's own player unit; none when the test gave one.
    RequestingPlayer* player = nullptr;
    std::vector<float> landings;
    std::vector<float> jumps;
};

}  // namespace locomotion_testing
