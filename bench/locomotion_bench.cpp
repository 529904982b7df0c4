// Cost of the rigid-body driver: one frame (one physics step) of 1 and of 256 walking players
// on a floor, each with its rig, IK and driver.

#include <benchmark/benchmark.h>

#include <string>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace {

// Runs the base update, then asks for the same world direction every frame. All walkers move in
// parallel, which keeps their spacing.
class Walker : public characters::UnitPlayer {
public:
    void OnUpdate() override {
        characters::UnitPlayer::OnUpdate();
        Character()->Motion()->MoveToDirection({0, 0, 1}, characters::Space::World, 0);
    }
};

void DriverFrame(benchmark::State& state) {
    engine::Scene scene;
    // One head device is connected for the whole scene, however many rigs are built.
    xr::InputDevices::Of(scene).Simulated().Connect("Head",
                                                    xr::InputDeviceCharacteristics::HeadMounted);
    scene.GetClock().SetFixedDeltaTime(1.0f / 90.0f);
    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<physics::BoxCollider>().SetSize({1000, 1, 1000});
    for (int i = 0; i < state.range(0); ++i) {
        tovra::PlayerRigOptions options;
        options.name = "Player " + std::to_string(i);
        // Rows of 16, two units apart: player 17 stands at (2, 0, 2), and 256 players fill a 16 by
        // 16 grid.
        options.feetPosition = {static_cast<float>(i % 16) * 2.0f, 0.0f,
                                static_cast<float>(i / 16) * 2.0f};
        options.isPlayer = i == 0;
        // Each player needs its own units, because the options own them and are moved into Build.
        options.player = std::make_unique<Walker>();
        options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
        options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
        tovra::PlayerRigBuilder::Build(scene, std::move(options));
    }
    // Thirty untimed frames let the new rigs settle before measuring.
    for (int i = 0; i < 30; ++i) {
        scene.Step(1.0f / 90.0f);
    }
    for (auto _ : state) {
        scene.Step(1.0f / 90.0f);
    }
    // An item is one player's frame: 10 iterations with 256 players count as 2,560, so the rates
    // of both runs compare per player.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DriverFrame)->Arg(1)->Arg(256);

}  // namespace
