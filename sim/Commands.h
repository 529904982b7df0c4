#pragma once
// The subcommands of tovra-sim behind the command line: run, check, catalogue and the rig
// editor commands. Each returns the process exit status (0 done, 1 bad files or a failed run)
// and prints to the streams it is given; main only parses the command line.

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/Bindings.h"

namespace sim {

struct RunCommandOptions {
    // Empty: the embedded playground and tour.
    std::optional<std::string> scene;
    std::optional<std::string> input;
    // A humanoid model file (.glb, .gltf, .vrm) the player wears; empty for the scene's model.
    std::string avatar;
    std::string out = "tovra-run";
    double rate = 90;
    std::uint32_t seed = 1;
    // The progress line's stream; nullptr when quiet or not on a terminal.
    std::FILE* progress = nullptr;
    // No summary table either.
    bool quiet = false;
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

class Commands {
public:
    explicit Commands(const Bindings& bindings) : bindings_(bindings) {}

    int Run(const RunCommandOptions& options, std::ostream& out, std::ostream& err) const;
    int Check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) const;
    int Catalogue(std::ostream& out) const;
    // `label` is the editor's ("Add IK Script"); without `writeTo` the scene file is replaced.
    int Rig(const std::string& label, const std::string& sceneFile, const std::string& objectPath,
            const std::optional<std::string>& writeTo, std::ostream& out, std::ostream& err) const;

private:
    const Bindings& bindings_;
};

}  // namespace sim
