// Per-frame cost of the scene behaviours: a master publishing a hierarchy to a mirroring sync,
// and the limb animations posing their bones.

#include <benchmark/benchmark.h>

#include <string>

#include "tovra/platform/engine/Scene.h"
#include "tovra/scene/DetailedWaveAnimation.h"
#include "tovra/scene/MasterHierarchyController.h"
#include "tovra/scene/SyncHierarchyToMaster.h"
#include "tovra/scene/ZeroGLimbAnimation.h"

namespace {

// range(0) objects under the master, each with a child, mirrored by a sync of the same shape.
void MirrorHierarchy(benchmark::State& state) {
    // The scene is never stepped in this benchmark: it only holds the objects, and the one
    // behaviour run by hand is the master's controller.
    engine::Scene scene;
    engine::GameObject& master = scene.CreateObject("Master");
    auto& controller = master.AddComponent<tovra::MasterHierarchyController>();
    engine::GameObject& sync = scene.CreateObject("Sync");
    sync.AddComponent<tovra::SyncHierarchyToMaster>();
    // Both roots get the same names in the same order, so the two trees match. Arg(16) makes 16
    // objects and 16 children on each side, 64 in all.
    for (int i = 0; i < state.range(0); ++i) {
        const std::string name = "Mirrored object " + std::to_string(i);
        for (engine::GameObject* root : {&master, &sync}) {
            engine::GameObject& object = scene.CreateObject(name, &root->GetTransform());
            scene.CreateObject(name + " child", &object.GetTransform());
        }
    }
    // One update runs before the timing, so that any work done only on a first call stays out of
    // the figure.
    controller.Update();
    for (auto _ : state) {
        controller.Update();
    }
    // Two items per index, the object and its child, counted on one side only: Arg(16) reports 32
    // items per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(MirrorHierarchy)->Arg(16)->Arg(256);

void LimbAnimations(benchmark::State& state) {
    engine::Scene scene;
    engine::GameObject& model = scene.CreateObject("Model");
    // Every bone is a direct child of the model, not part of a chain, and stays owned by the
    // scene; the animations get plain pointers to the transforms.
    auto bone = [&scene, &model](const char* name) {
        return &scene.CreateObject(name, &model.GetTransform()).GetTransform();
    };
    auto& limbs = model.AddComponent<tovra::ZeroGLimbAnimation>();
    limbs.leftUpperArm = bone("LeftUpperArm");
    limbs.rightUpperArm = bone("RightUpperArm");
    limbs.leftLowerArm = bone("LeftLowerArm");
    limbs.rightLowerArm = bone("RightLowerArm");
    limbs.leftUpperLeg = bone("LeftUpperLeg");
    limbs.rightUpperLeg = bone("RightUpperLeg");
    limbs.leftLowerLeg = bone("LeftLowerLeg");
    limbs.rightLowerLeg = bone("RightLowerLeg");
    auto& wave = model.AddComponent<tovra::DetailedWaveAnimation>();
    wave.upperArmBone = bone("UpperArm");
    wave.forearmBone = bone("Forearm");
    wave.handBone = bone("Hand");
    for (int i = 0; i < 5; ++i) {
        wave.fingerBones.emplace_back(bone("Finger"));
    }
    // All bones are assigned before this first frame. It lies outside the timed loop, which calls
    // the two updates directly and so leaves out the rest of a scene step.
    scene.Step(1.0f / 90.0f);
    for (auto _ : state) {
        limbs.Update();
        wave.Update();
    }
}
BENCHMARK(LimbAnimations);

}  // namespace
