// Cost of a walking and turning player: one frame (one physics step) of 1 and of 64 players on a
// floor, each with its rig, driver, standard movement on a pushed stick and either snap turning
// or six-degrees-of-freedom smooth turning.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn6DOF.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/platform/characters/GetGameObjectSelf.h"
#include "tovra/platform/characters/PropertyGetGameObject.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace {

constexpr auto kRightHand =
    xr::InputDeviceCharacteristics::HeldInHand | xr::InputDeviceCharacteristics::Controller |
    xr::InputDeviceCharacteristics::TrackedDevice | xr::InputDeviceCharacteristics::Right;

// Returns a new property with its own getter on each call, so no two turning units share one.
characters::PropertyGetGameObject Self() {
    return characters::PropertyGetGameObject(std::make_unique<characters::GetGameObjectSelf>());
}

// The first argument is the number of players, the second picks the turning unit: 0 for snap,
// anything else for smooth.
void MovementFrame(benchmark::State& state) {
    engine::Scene scene;
    auto& devices = xr::InputDevices::Of(scene).Simulated();
    devices.Connect("Head", xr::InputDeviceCharacteristics::HeadMounted);
    // One simulated controller serves the scene, so a single stick write per frame steers all the
    // players and its cost does not grow with them.
    xr::SimulatedDevice& right = devices.Connect("Right Controller", kRightHand);
    const bool sixDegrees = state.range(1) != 0;
    scene.GetClock().SetFixedDeltaTime(1.0f / 90.0f);
    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<physics::BoxCollider>().SetSize({1000, 1, 1000});
    for (int i = 0; i < state.range(0); ++i) {
        tovra::PlayerRigOptions options;
        options.name = "Player " + std::to_string(i);
        // Rows of 8, four units apart: player 9 stands at (4, 0, 4).
        options.feetPosition = {static_cast<float>(i % 8) * 4.0f, 0.0f,
                                static_cast<float>(i / 8) * 4.0f};
        options.isPlayer = i == 0;
        auto walking = std::make_unique<tovra::UnitPlayerXRStandardMovement>();
        // The raw pointer is kept because ownership passes to the options and then to Build, while
        // the direction controller can be set only once the rig has a head.
        tovra::UnitPlayerXRStandardMovement* walk = walking.get();
        options.player = std::move(walking);
        options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
        options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
        // Stays null for snap turning, which is how the code after Build knows there is no head
        // reference to set.
        tovra::UnitFacingXRSmoothTurn6DOF* smooth = nullptr;
        if (sixDegrees) {
            auto turning = std::make_unique<tovra::UnitFacingXRSmoothTurn6DOF>();
            turning->pivot = Self();
            smooth = turning.get();
            options.facing = std::move(turning);
        } else {
            auto turning = std::make_unique<tovra::UnitFacingXRSnapTurn>();
            turning->pivot = Self();
            options.facing = std::move(turning);
        }
        tovra::PlayerRig rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));
        walk->directionController.Reset(rig.head);
        if (smooth != nullptr) {
            smooth->head.Reset(rig.head);
        }
    }
    // Walking forward and a little to the right: snap units step now and then, smooth ones turn.
    int frame = 0;
    // The stick has not been set yet, so these untimed frames settle the players standing; walking
    // starts with the first timed frame.
    for (int i = 0; i < 30; ++i) {
        scene.Step(1.0f / 90.0f);
    }
    for (auto _ : state) {
        // The sideways value changes every 20 frames: 0.6 for frames 0 to 19, 0.2 for 20 to 39,
        // then 0.6 again, while forward stays at 0.8.
        right.Set(xr::CommonUsages::primary2DAxis, {(frame++ / 20) % 2 == 0 ? 0.6f : 0.2f, 0.8f});
        scene.Step(1.0f / 90.0f);
    }
    // Counted per player, so the 1 and 64 player rates can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The product gives four runs, each player count with each kind of turning, and the names label
// them, as in players:64/sixDegrees:1.
BENCHMARK(MovementFrame)->ArgsProduct({{1, 64}, {0, 1}})->ArgNames({"players", "sixDegrees"});

}  // namespace
