#pragma once
// The subcommands of tovra-sim behind the command line: run, check, catalogue and the rig
// editor commands. Each returns the process exit status (kExitOk, kExitBadFiles for bad files
// or a failed run, kExitBadCommandLine) and prints to the streams it is given; main only
// parses the command line.

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Bindings.h"

namespace sim {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFiles = 1;
inline constexpr int kExitBadCommandLine = 2;

// Names that stand for the files compiled into the binary where a path is expected.
inline constexpr std::string_view kEmbeddedSceneArgument = "embedded:playground";
inline constexpr std::string_view kEmbeddedRecordingArgument = "embedded:tour";

struct RunCommandOptions {
    // Empty: not given. Without a command and without either, the embedded playground and tour
    // run; otherwise a recording must be named (the tour was made for the playground).
    std::optional<std::string> scene;
    std::optional<std::string> input;
    // The `run` command was named (rather than options alone).
    bool runCommand = false;
    // A humanoid model file (.glb, .gltf, .vrm) the player wears; empty for the scene's model.
    std::string avatar;
    std::string out = "tovra-run";
    double rate = 90;
    std::uint32_t seed = 1;
    // The progress line's stream; nullptr when quiet or not on a terminal.
    std::FILE* progress = nullptr;
    // No summary table either.
    bool quiet = false;
    // When the program started, for the run's wall time; the run's own start when unset.
    std::optional<std::chrono::steady_clock::time_point> started;
    // Also write viewer.html into the output folder (the default run does).
    bool writeViewer = false;
    bool bones = false;
    std::optional<std::string> dumpScene;
};

// The editor commands by subcommand name: "add-ik" is "Add IK Script", and so on.
struct RigCommandName {
    const char* subcommand;
    const char* label;
};
inline constexpr RigCommandName kRigCommands[] = {
    {"add-ik", "Add IK Script"},
    {"generate", "Generate Rig"},
    {"clear", "Clear Rig"},
    {"set-height", "Set Height"},
};

struct RigCommandOptions {
    // The editor's label ("Add IK Script").
    std::string label;
    std::string sceneFile;
    std::string objectPath;
    // Exactly one of the two: another file, or the scene file itself.
    std::optional<std::string> writeTo;
    bool inPlace = false;
    // "Set Height": the player's height in metres that the model is scaled to.
    std::optional<float> height;
};

class Commands {
public:
    explicit Commands(const Bindings& bindings) : bindings_(bindings) {}

    int Run(const RunCommandOptions& options, std::ostream& out, std::ostream& err) const;
    // Errors fail a file; the configuration warnings of a file that loads fail it only when
    // `strict`.
    int Check(const std::vector<std::string>& files, bool strict, std::ostream& out,
              std::ostream& err) const;
    int Check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) const {
        return Check(files, false, out, err);
    }
    // Every registered type, or the ones named, as text or as JSON.
    int Catalogue(const std::vector<std::string>& names, bool json, std::ostream& out,
                  std::ostream& err) const;
    // The JSON Schema of "scene" or "recording" files, to `writeTo` or to `out`.
    int Schema(const std::string& kind, const std::optional<std::string>& writeTo,
               std::ostream& out, std::ostream& err) const;
    // Writes viewer.html into a run's output folder.
    int View(const std::string& runFolder, std::ostream& out, std::ostream& err) const;
    int Rig(const RigCommandOptions& options, std::ostream& out, std::ostream& err) const;
    // Writes a new scene with the standard player rig and the named parts to `sceneFile`; an
    // existing file is replaced only with `replace`.
    int New(const std::string& sceneFile, const std::vector<std::string>& parts, bool replace,
            std::ostream& out, std::ostream& err) const;

private:
    const Bindings& bindings_;
};

}  // namespace sim
