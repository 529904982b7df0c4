// How much faster than real time tovra-sim replays the embedded default tour (the playground
// and its one-minute recording), measured three ways in one run:
//   FramesOnly    the tour's 5,400 frames on the loaded playground, the recording driving the
//                 devices and its actions applied, nothing sampled or written;
//   WholeRun      the simulator's whole run in this process: loading, frames, trace and events,
//                 pictures, replay.glb and every output file (WholeRunWithAnEmptyReplay: the
//                 same with nothing in replay.glb, so that the replay's cost shows apart);
//   WholeProcess  tovra-sim as a user starts it, from process start to exit.
// After the table it prints each as simulated seconds per wall second.
//
//   taskset -c 2 build/default/bench/bench_sim_bench

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/MedianReporter.h"
#include "sim/Bindings.h"
#include "sim/EmbeddedDefault.h"
#include "sim/EventLog.h"
#include "sim/LogRecorder.h"
#include "sim/RecordingLoader.h"
#include "sim/RecordingPlayer.h"
#include "sim/Runner.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

// POSIX leaves it to the program to declare this. WholeProcess passes it on so that the child gets
// this process's environment.
extern char** environ;

namespace {

// Frames per second of simulated time; a tour of 60 s is 60 * 90 = 5,400 frames.
constexpr double kRate = 90;

// Made once, on the first call, which also registers the types in the global registry. Code that
// uses that registry directly, such as the recording loader below, must call this first.
const sim::Bindings& Bindings() {
    static const sim::Bindings bindings = [] {
        sim::Bindings made = sim::DefaultBindings();
        made.registerTypes(scenefile::TypeRegistry::Global());
        return made;
    }();
    return bindings;
}

// The process id keeps two benches running at the same time out of each other's files. Within one
// process the name stays the same, so each user removes the folder when it is done.
std::filesystem::path OutputFolder() {
    return std::filesystem::temp_directory_path() / ("tovra-sim-bench-" + std::to_string(getpid()));
}

double TourSeconds() {
    // Called only for its side effect of registering the types the loader looks up.
    Bindings();
    sim::FileErrors errors;
    auto recording = sim::RecordingLoader(&scenefile::TypeRegistry::Global())
                         .Load(sim::EmbeddedDefault::TourRecording(), "tour.json", errors);
    return recording ? recording->duration : 0.0;
}

// The playground loaded and bound as a run binds it, ready for its first frame.
struct LoadedTour {
    sim::EventLog events;
    // Constructed from events, so events must stay declared before it.
    sim::LogRecorder quiet{events};
    std::optional<sim::Recording> recording;
    std::unique_ptr<sim::DeviceDriver> driver;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<sim::ActionPerformer> performer;
    std::unique_ptr<sim::RecordingPlayer> player;
    long long frames = 0;

    // Builds the parts in order of need: types, recording, scene, device driver, playground,
    // bindings, then the performer and the player that use them. On false the tour is only partly
    // built and must not be played, but it can still be destroyed, as resetting an empty pointer
    // does nothing.
    bool Load() {
        const sim::Bindings& bindings = Bindings();  // registers the types the tour names
        sim::FileErrors errors;
        recording = sim::RecordingLoader(&scenefile::TypeRegistry::Global())
                        .Load(sim::EmbeddedDefault::TourRecording(), "tour.json", errors);
        scene = std::make_unique<engine::Scene>();
        // The same seed and the same fixed step for each load make the iterations replay like for
        // like.
        scene->GetRandom().Seed(1);
        scene->GetClock().SetFixedDeltaTime(static_cast<float>(1.0 / kRate));
        if (!recording || !bindings.makeDeviceDriver || !bindings.loadScene) {
            return false;
        }
        driver = bindings.makeDeviceDriver(*scene, events);
        // The binding returns its errors, so an empty result means that the playground loaded.
        if (!bindings.loadScene(sim::EmbeddedDefault::PlaygroundScene(), "playground.json", *scene)
                 .empty()) {
            return false;
        }
        sim::RunContext context{*scene, events, *driver, nullptr, {}};
        // This binding is optional, unlike makeDeviceDriver and loadScene, without which Load has
        // already given up.
        if (bindings.bindScene) {
            bindings.bindScene(context);
        }
        performer = std::make_unique<sim::ActionPerformer>(
            *scene, scenefile::TypeRegistry::Global(), events,
            sim::UnitActions{bindings.setUnit, bindings.configureUnit, bindings.enableUnit});
        player = std::make_unique<sim::RecordingPlayer>(*recording, *driver, performer.get());
        // Adding a half rounds to the nearest frame. Without it, a product that came out as
        // 5399.9999 would be cut to 5,399 and lose the last frame.
        frames = static_cast<long long>(recording->duration * kRate + 0.5);
        return true;
    }

    // Takes the tour down from its users to what they use: the player was given the driver and the
    // performer, and the performer was given the scene. Reverse declaration order would do the
    // same today; spelling it out keeps the order if the fields are moved.
    ~LoadedTour() {
        player.reset();
        performer.reset();
        scene.reset();
        driver.reset();
    }
};

void FramesOnly(benchmark::State& state) {
    for (auto _ : state) {
        // Playing uses a tour up, so each iteration needs a new one; loading it is kept out of the
        // time.
        state.PauseTiming();
        auto tour = std::make_unique<LoadedTour>();
        if (!tour->Load()) {
            state.SkipWithError("the embedded default does not load");
            break;
        }
        state.ResumeTiming();
        const float delta = static_cast<float>(1.0 / kRate);
        // Frames count from 1, so the last one lands on the tour's end: 5400 / 90 = 60 s. Time is
        // worked out from the frame number, not summed, so rounding does not build up. Advance
        // comes before Step so that the scene sees the devices as they are at that frame's time.
        for (long long frame = 1; frame <= tour->frames; ++frame) {
            tour->player->Advance(static_cast<double>(frame) / kRate);
            tour->scene->Step(delta);
        }
        // Destroying the tour is not timed either. The timer must run again before the iteration
        // ends, as the benchmark loop stops it itself after the last one.
        state.PauseTiming();
        tour.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FramesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shared by the two whole-run benchmarks, which differ only in the bindings they pass. The inputs
// are copied into strings once, before the loop, while each iteration makes its own Runner and
// uses the same output folder.
void Run(benchmark::State& state, const sim::Bindings& bindings) {
    const sim::RunInputs inputs{std::string(sim::EmbeddedDefault::PlaygroundScene()),
                                "playground.json",
                                std::string(sim::EmbeddedDefault::TourRecording()), "tour.json"};
    sim::RunOptions options;
    options.outputFolder = OutputFolder();
    for (auto _ : state) {
        const sim::RunResult result = sim::Runner(bindings).Run(inputs, options);
        if (!result.ok) {
            // The first file error is the more exact message; the general failure text stands in
            // when there is none.
            state.SkipWithError(result.errors.empty() ? result.failure.c_str()
                                                      : result.errors[0].message.c_str());
            break;
        }
    }
    // Reached after a failed run too, since the loop is left by break and not by return.
    std::filesystem::remove_all(options.outputFolder);
}

void WholeRun(benchmark::State& state) {
    Run(state, Bindings());
}
BENCHMARK(WholeRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void WholeRunWithAnEmptyReplay(benchmark::State& state) {
    // A copy, so that replacing one binding does not touch the shared ones the other benchmarks
    // use.
    sim::Bindings bindings = Bindings();
    bindings.describeReplay = [](engine::Scene&, sim::ReplayTracks&) {};
    Run(state, bindings);
}
BENCHMARK(WholeRunWithAnEmptyReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

void WholeProcess(benchmark::State& state) {
    const std::string folder = OutputFolder().string();
    // posix_spawn takes an array of pointers to non-const characters that ends in a null pointer.
    // These strings are therefore named, mutable locals, and must outlive the loop, as the array
    // points into them.
    std::string program = TOVRA_SIM_EXECUTABLE;
    std::string quiet = "--quiet", out = "--out";
    std::string outFolder = folder;
    char* arguments[] = {program.data(), quiet.data(), out.data(), outFolder.data(), nullptr};
    // Summed over all iterations; the counter below divides it by their number, giving seconds per
    // run.
    double processSeconds = 0;
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        // The order of the tests matters. posix_spawn returns an error number, and child is valid
        // only when that is 0; status means something only once wait4 has returned that child; and
        // the exit code may be read only after a normal exit. wait4 also fills usage for this
        // child alone, so earlier runs are not counted again.
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0 ||
            wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("tovra-sim did not run cleanly");
            break;
        }
        // User and system time together, each held as whole seconds plus microseconds: 1 s 200,000
        // us of user time and 0 s 100,000 us of system time add 1.3.
        processSeconds +=
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    }
    // The child's CPU time, which this thread's CPU time does not hold.
    state.counters["process_cpu_s"] =
        benchmark::Counter(processSeconds, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(folder);
}
BENCHMARK(WholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRealTimeFactors(const bench_support::MedianReporter& medians) {
    const double simulated = TourSeconds();
    std::printf("\nthe default tour, %.0f s of simulated time, as times real time:\n", simulated);
    std::printf("  %-26s %10s %10s %10s\n", "", "CPU ms", "factor", "wall ms");
    for (const char* name :
         {"FramesOnly", "WholeRun", "WholeRunWithAnEmptyReplay", "WholeProcess"}) {
        // UseRealTime makes the library add this suffix to the reported name, so the names listed
        // here must match the functions and their registration.
        const std::string run = std::string(name) + "/real_time";
        const double* wall = medians.RealMicroseconds(run);
        // For the child process the CPU time comes from its own counter, in seconds; for the
        // others it is the benchmark's CPU time, in microseconds.
        const double* cpu = std::string(name) == "WholeProcess"
                                ? medians.Counter(run, "process_cpu_s")
                                : medians.Microseconds(run);
        // A benchmark without figures, for instance one filtered out on the command line, gets no
        // row.
        if (wall == nullptr || cpu == nullptr) {
            continue;
        }
        // Brings both sources to seconds. With a tour of 60 s, 500,000 us becomes 0.5 s, printed
        // as 500.0 ms and a factor of 120x; the factor rests on CPU time, and the wall time is
        // only shown beside it.
        const double cpuSeconds = std::string(name) == "WholeProcess" ? *cpu : *cpu * 1e-6;
        std::printf("  %-26s %10.1f %9.0fx %10.1f\n", name, cpuSeconds * 1e3,
                    simulated / cpuSeconds, *wall / 1000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithMedians(argc, argv, 5, PrintRealTimeFactors);
}
