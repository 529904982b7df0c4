// Cost of one character frame: a physics step and a frame pass through the five units
// (player, motion, driver, facing, animation) and the interaction unit, with a number of
// interactives in the scene.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/Interactive.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Scene.h"

namespace {

// Walks in a circle: a direction request every frame, so the motion rule and the facing turn
// both have work to do.
class CirclingPlayer : public characters::UnitPlayer {
public:
    void OnUpdate() override {
        angle_ += 0.02f;
        engine::Vector3 direction(std::sin(angle_), 0.0f, std::cos(angle_));
        SetInputDirection(direction);
        Character()->Motion()->MoveToDirection(direction * 3.0f, characters::Space::World, 0);
    }

private:
    float angle_ = 0.0f;
};

void CharacterFrame(benchmark::State& state) {
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("Character");
    characters::Character* character = nullptr;
    {
        auto batch = scene.BatchCreation();
        character = &object.AddComponent<characters::Character>();
        character->SetPlayer(std::make_unique<CirclingPlayer>());
        character->isPlayer = true;
    }
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& thing = scene.CreateObject("Thing");
        thing.GetTransform().SetPosition({float(i % 8) - 4.0f, 0.0f, float(i / 8) - 4.0f});
        thing.AddComponent<characters::Interactive>();
    }
    scene.Step(1.0f / 90.0f);
    for (auto _ : state) {
        character->FixedUpdate();
        character->Update();
        benchmark::DoNotOptimize(character->GetTransform().Position());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(CharacterFrame)->Arg(0)->Arg(16)->Arg(64);

}  // namespace
