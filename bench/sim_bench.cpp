// Simulated seconds per wall second of tovra-sim runs: the embedded playground tour through
// the whole simulator (scene load, frames, trace and events, pictures, replay.glb, files), the
// same with nothing in replay.glb (what recording and writing the replay costs shows as the
// difference), and the frame loop of the same scene alone, so that the cost of the outputs
// shows separately.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "sim/Bindings.h"
#include "sim/EmbeddedDefault.h"
#include "sim/EventLog.h"
#include "sim/LogRecorder.h"
#include "sim/RecordingLoader.h"
#include "sim/RecordingPlayer.h"
#include "sim/Runner.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

const sim::Bindings& Bindings() {
    static const sim::Bindings bindings = [] {
        sim::Bindings made = sim::DefaultBindings();
        made.registerTypes(scenefile::TypeRegistry::Global());
        return made;
    }();
    return bindings;
}

void Run(benchmark::State& state, const sim::Bindings& bindings) {
    const sim::RunInputs inputs{std::string(sim::EmbeddedDefault::PlaygroundScene()),
                                "playground.json",
                                std::string(sim::EmbeddedDefault::TourRecording()), "tour.json"};
    sim::RunOptions options;
    options.outputFolder =
        std::filesystem::temp_directory_path() / ("tovra-sim-bench-" + std::to_string(getpid()));
    double simulated = 0;
    for (auto _ : state) {
        const sim::RunResult result = sim::Runner(bindings).Run(inputs, options);
        if (!result.ok) {
            state.SkipWithError(result.errors.empty() ? result.failure.c_str()
                                                      : result.errors[0].message.c_str());
            break;
        }
        simulated += result.summary.simulatedSeconds;
    }
    std::filesystem::remove_all(options.outputFolder);
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
void WholeRun(benchmark::State& state) {
    Run(state, Bindings());
}
BENCHMARK(WholeRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void WholeRunWithAnEmptyReplay(benchmark::State& state) {
    sim::Bindings bindings = Bindings();
    bindings.describeReplay = [](engine::Scene&, sim::ReplayTracks&) {};
    Run(state, bindings);
}
BENCHMARK(WholeRunWithAnEmptyReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the loaded playground driven by the tour, with nothing written.
void FramesOnly(benchmark::State& state) {
    sim::FileErrors errors;
    const auto recording =
        sim::RecordingLoader().Load(sim::EmbeddedDefault::TourRecording(), "tour.json", errors);
    sim::EventLog events;
    sim::LogRecorder quiet(events);
    engine::Scene scene;
    scene.GetClock().SetFixedDeltaTime(1.0f / 90.0f);
    if (!recording || !Bindings().loadScene ||
        !Bindings()
             .loadScene(sim::EmbeddedDefault::PlaygroundScene(), "playground.json", scene)
             .empty()) {
        state.SkipWithError("the embedded default does not load");
        return;
    }
    std::unique_ptr<sim::DeviceDriver> driver =
        Bindings().makeDeviceDriver ? Bindings().makeDeviceDriver(scene, events) : nullptr;
    if (!driver) {
        state.SkipWithError("this build has no simulated devices");
        return;
    }
    sim::RecordingPlayer player(*recording, *driver);
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        player.Advance(static_cast<double>(frame % 5400) / 90.0);
        scene.Step(1.0f / 90.0f);
    }
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(frame) / 90.0, benchmark::Counter::kIsRate);
}
BENCHMARK(FramesOnly)->UseRealTime();

}  // namespace
