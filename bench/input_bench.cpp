// Cost of reading a hand controller: one input button polled and one joystick value read a
// frame, as a player unit does, and an axis condition evaluated, each after its first fetch.

#include <benchmark/benchmark.h>

#include "tovra/input/ConditionXRAxis.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/platform/characters/Args.h"
#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace {

constexpr auto kRightHand = xr::InputDeviceCharacteristics::HeldInHand |
                            xr::InputDeviceCharacteristics::Controller |
                            xr::InputDeviceCharacteristics::Right;

void ButtonPoll(benchmark::State& state) {
    engine::Scene scene;
    xr::SimulatedDeviceRegistry& registry = xr::InputDevices::Of(scene).Simulated();
    xr::SimulatedDevice& device = registry.Connect("Right", kRightHand);
    characters::InputPropertyButton button =
        tovra::InputXRButtonPress::Create(tovra::XRButtons::GripButton);
    button.OnStartup(characters::InputContext{&scene});
    int performs = 0;
    button.RegisterPerform([&performs] { ++performs; });
    button.OnUpdate();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        device.Set(xr::CommonUsages::gripButton, down);
        button.OnUpdate();
    }
    benchmark::DoNotOptimize(performs);
}
BENCHMARK(ButtonPoll);

void JoystickRead(benchmark::State& state) {
    engine::Scene scene;
    xr::InputDevices::Of(scene)
        .Simulated()
        .Connect("Right", kRightHand)
        .Set(xr::CommonUsages::primary2DAxis, engine::Vector2(0.25f, 0.5f));
    characters::InputPropertyVector2 stick = tovra::InputValueXRControllerJoystick::Create();
    stick.OnStartup(characters::InputContext{&scene});
    stick.Read();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stick.Read());
    }
}
BENCHMARK(JoystickRead);

void AxisCondition(benchmark::State& state) {
    engine::Scene scene;
    xr::InputDevices::Of(scene).Simulated().Connect("Right", kRightHand);
    tovra::ConditionXRAxis condition;
    // The script runs on an object of the scene, whose devices the condition reads.
    characters::Args args(&scene.CreateObject("Script"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(condition.Check(args));
    }
}
BENCHMARK(AxisCondition);

}  // namespace
