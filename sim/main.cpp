// tovra-sim: replays recorded headset and controller input against a scene, headless.
// Without arguments it runs the embedded playground tour into ./tovra-run/.

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "sim/Bindings.h"
#include "sim/Commands.h"
#include "sim/Runner.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

int main(int argc, char** argv) {
    CLI::App app{
        "tovra-sim: replays recorded headset and controller input against a scene and "
        "writes a trace, an event log, a summary and pictures.\n"
        "Without a command it runs the embedded playground tour into ./tovra-run/.",
        "tovra-sim"};
    app.require_subcommand(0, 1);

    sim::RunCommandOptions runOptions;
    std::string scene;
    std::string input;
    auto* run = app.add_subcommand("run",
                                   "Run a scene with a recording (each defaults to the "
                                   "embedded playground and tour)");
    run->add_option("--scene", scene, "Scene file");
    run->add_option("--input", input, "Recording file");
    run->add_option("--avatar", runOptions.avatar,
                    "Humanoid model (.glb, .gltf, .vrm) the player wears instead of the scene's");
    run->add_option("--out", runOptions.out, "Output folder")->capture_default_str();
    run->add_option("--rate", runOptions.rate, "Frames (and physics steps) a second")
        ->check(CLI::Range(sim::Runner::kLowestRate, sim::Runner::kHighestRate))
        ->capture_default_str();
    run->add_option("--seed", runOptions.seed, "Seed of the shared random-number generator")
        ->capture_default_str();
    run->add_flag("--quiet", runOptions.quiet, "No progress line and no summary table");

    std::vector<std::string> checkFiles;
    auto* check = app.add_subcommand("check", "Validate scene and recording files");
    check->add_option("FILE", checkFiles, "Scene or recording files")->required();

    auto* catalogue = app.add_subcommand("catalogue", "List every catalogued type with its entry");

    auto* rig = app.add_subcommand("rig", "Editor commands on a scene file");
    rig->require_subcommand(1);
    std::string rigScene;
    std::string rigObject;
    std::string rigWrite;
    std::string rigLabel;
    for (const sim::RigCommandName& command : sim::kRigCommands) {
        auto* sub = rig->add_subcommand(command.subcommand,
                                        std::string("The editor command \"") + command.label +
                                            "\"; the scene is written back unless --write names "
                                            "another file");
        sub->add_option("SCENE", rigScene, "Scene file")->required();
        sub->add_option("--object", rigObject, "Path of the object, e.g. \"Player\"")->required();
        sub->add_option("--write", rigWrite, "Write the result here instead");
        sub->callback([&rigLabel, label = command.label] { rigLabel = label; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version are not errors; every bad command line is status 2.
        return app.exit(error) == 0 ? 0 : 2;
    }

    sim::Bindings bindings = sim::DefaultBindings();
    if (bindings.registerTypes) {
        bindings.registerTypes(scenefile::TypeRegistry::Global());
    }
    const sim::Commands commands(bindings);

    if (*check) {
        return commands.Check(checkFiles, std::cout, std::cerr);
    }
    if (*catalogue) {
        return commands.Catalogue(std::cout);
    }
    if (*rig) {
        std::optional<std::string> writeTo;
        if (!rigWrite.empty()) {
            writeTo = rigWrite;
        }
        return commands.Rig(rigLabel, rigScene, rigObject, writeTo, std::cout, std::cerr);
    }
    if (!scene.empty()) {
        runOptions.scene = scene;
    }
    if (!input.empty()) {
        runOptions.input = input;
    }
    if (isatty(fileno(stdout))) {
        runOptions.progress = stdout;
    }
    return commands.Run(runOptions, std::cout, std::cerr);
}
