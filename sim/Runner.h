#pragma once
// One simulator run: loads the scene and the recording, steps the scene at a fixed frame rate
// (one physics step a frame) while the recording drives the devices, gathers the trace and the
// event log and the replay tracks, and writes trace.csv, events.jsonl, summary.json,
// map.svg/png, profile.svg/png and replay.glb into the output folder. A bad scene or recording
// writes nothing; a run that fails part way leaves no output of its own behind and the previous
// run's as they were; a folder another run is writing into is refused (OutputFolder).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/Bindings.h"
#include "sim/FileError.h"
#include "sim/Summary.h"

namespace sim {

struct RunInputs {
    std::string sceneText;
    // The name used in messages (a path, or "playground.json (embedded)").
    std::string sceneFile;
    std::string recordingText;
    std::string recordingFile;
};

struct RunOptions {
    std::filesystem::path outputFolder = "tovra-run";
    double rate = 90;
    std::uint32_t seed = 1;
    // Also write viewer.html (when this build has the viewer page).
    bool writeViewer = false;
    // Also write bones.csv, the player model's humanoid bones frame by frame.
    bool bones = false;
    // Also write the scene as it stands after the last frame, with every component's run-time
    // state, as a scene file here (once the run's outputs are in place).
    std::optional<std::filesystem::path> dumpScene;
    // Where the progress line goes; nullptr for none.
    std::FILE* progress = nullptr;
    // When the run began, for its wall time (tovra-sim gives its own start); Run's call when
    // unset.
    std::optional<std::chrono::steady_clock::time_point> started;
    // A humanoid model file the player wears instead of the scene's model; empty for none.
    std::string avatarFile;
};

struct RunResult {
    bool ok = false;
    // Problems in the scene or the recording (nothing was written).
    FileErrors errors;
    // Anything else that stopped the run.
    std::string failure;
    Summary summary;
    std::vector<std::filesystem::path> outputs;
};

class Runner {
public:
    static constexpr double kLowestRate = 1;
    static constexpr double kHighestRate = 1000;

    // The bindings must outlive the runner. Types are looked up in the global registry.
    explicit Runner(const Bindings& bindings) : bindings_(bindings) {}

    RunResult Run(const RunInputs& inputs, const RunOptions& options) const;

private:
    const Bindings& bindings_;
};

// The output file names, in the order they are written.
const std::vector<std::string>& OutputFileNames();

}  // namespace sim
