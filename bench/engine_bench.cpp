// Cost of the frame loop itself: an empty scene, and a scene of 1,000 components that each do
// a little transform work every frame and every physics step.

#include <benchmark/benchmark.h>

#include <string>

#include "tovra/platform/engine/Scene.h"

namespace {

class Mover : public engine::Component {
public:
    void Update() override {
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                        engine::maths::Euler(0, 0.5f, 0));
    }
    void FixedUpdate() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + engine::Vector3(0.001f));
    }
};

void EmptyFrame(benchmark::State& state) {
    engine::Scene scene;
    for (auto _ : state) {
        scene.Step(1.0f / 90.0f);
    }
}
BENCHMARK(EmptyFrame);

void FrameWithComponents(benchmark::State& state) {
    engine::Scene scene;
    for (int i = 0; i < state.range(0); ++i) {
        scene.CreateObject("Object " + std::to_string(i)).AddComponent<Mover>();
    }
    scene.GetClock().SetFixedDeltaTime(1.0f / 90.0f);
    for (auto _ : state) {
        scene.Step(1.0f / 90.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithComponents)->Arg(1000);

}  // namespace
