// Costs of wearing an imported avatar: importing the test VRM (reading, mapping, normalising,
// building its objects and skinned meshes), and building a whole player rig that wears it (the
// rig, the swap of its model and the IK rig generated again). Both under 10 ms is the aim.

#include <benchmark/benchmark.h>

#include <string>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/TovraAvatar.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/AvatarImporter.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace {

const std::string kAvatar = std::string(TOVRA_TEST_AVATAR_DIR) + "/tovra-avatar.vrm";

// The importer's notes go to the log at every import; the benchmark keeps them off the terminal.
class Quiet : public engine::LogSink {
public:
    Quiet() { engine::Log::AddSink(this); }
    ~Quiet() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel, std::string_view) override {}
};

void ImportTestAvatar(benchmark::State& state) {
    engine::Scene scene;
    for (auto _ : state) {
        animation::AvatarImport import = animation::AvatarImporter::ImportFile(scene, kAvatar);
        if (!import.Ok()) {
            state.SkipWithError(import.error.ToString().c_str());
            return;
        }
        state.PauseTiming();
        scene.DestroyImmediate(import.model->GetGameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(ImportTestAvatar)->Unit(benchmark::kMillisecond);

void BuildPlayerRigWearingTheTestAvatar(benchmark::State& state) {
    Quiet quiet;
    for (auto _ : state) {
        engine::Scene scene;
        tovra::PlayerRigOptions options;
        options.avatarFile = kAvatar;
        tovra::PlayerRig rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));
        if (rig.avatar == nullptr || !rig.avatar->Error().message.empty()) {
            state.SkipWithError("the avatar was not worn");
            return;
        }
        state.PauseTiming();  // taking the scene down is not part of it
        scene.DestroyImmediate(*rig.root);
        state.ResumeTiming();
    }
}
BENCHMARK(BuildPlayerRigWearingTheTestAvatar)->Unit(benchmark::kMillisecond);

}  // namespace
