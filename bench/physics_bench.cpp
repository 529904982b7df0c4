// Costs of the physics layer's hot paths: one ray cast into a furnished world, and one step of
// a world with many resting capsule bodies.

#include <benchmark/benchmark.h>

#include <array>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/physics/Rigidbody.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;

void AddFloor(engine::Scene& scene) {
    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
    floor.AddComponent<physics::BoxCollider>().SetSize(Vector3(200, 1, 200));
}

// `count` capsule bodies of a person's size standing on the floor in a grid, let settle.
void AddRestingCapsules(engine::Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = scene.CreateObject("Body");
        object.GetTransform().SetPosition(
            Vector3(static_cast<float>(i % 16) * 1.0f, 0.9f, static_cast<float>(i / 16) * 1.0f));
        auto& capsule = object.AddComponent<physics::CapsuleCollider>();
        capsule.SetRadius(0.2f);
        capsule.SetHeight(1.8f);
        object.AddComponent<physics::Rigidbody>().SetConstraints(
            physics::RigidbodyConstraints::FreezeRotation);
    }
    for (int i = 0; i < 50; ++i) {
        scene.Step(kStep);
    }
}

void BM_Raycast(benchmark::State& state) {
    engine::Scene scene;
    AddFloor(scene);
    AddRestingCapsules(scene, 64);
    for (int i = 0; i < 64; ++i) {
        engine::GameObject& crate = scene.CreateObject("Crate");
        crate.GetTransform().SetPosition(Vector3(static_cast<float>(i % 8) * 2.0f - 8.0f, 0.5f,
                                                 static_cast<float>(i / 8) * 2.0f - 20.0f));
        crate.AddComponent<physics::BoxCollider>();
    }
    auto& world = scene.System<physics::PhysicsWorld>();
    world.SyncTransforms();
    std::array<physics::RaycastHit, 1> hit;
    int i = 0;
    for (auto _ : state) {
        // A ground ray like the body driver's, from just inside a body down to the floor.
        float x = static_cast<float>(i++ % 16);
        benchmark::DoNotOptimize(world.Raycast(Vector3(x, 0.1f, 0), Vector3(0, -1, 0), 0.2f, hit,
                                               engine::LayerMask::Everything(),
                                               physics::QueryTriggerInteraction::Ignore));
    }
}
BENCHMARK(BM_Raycast);

void BM_StepRestingCapsules(benchmark::State& state) {
    engine::Scene scene;
    AddFloor(scene);
    AddRestingCapsules(scene, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.Step(kStep);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepRestingCapsules)->Arg(1)->Arg(16)->Arg(256);

}  // namespace
