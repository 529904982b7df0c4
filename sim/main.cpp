// tovra-sim: replays recorded headset and controller input against a scene, headless.
// Without a command it runs the embedded playground tour into ./tovra-run/.

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "sim/Bindings.h"
#include "sim/Commands.h"
#include "sim/Runner.h"
#include "tovra/Version.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

constexpr const char* kExitStatusHelp =
    "Exit status: 0 done (check: every file valid); 1 a scene or recording file is bad, an "
    "output cannot be written, or the run failed; 2 the command line is wrong.";

// The run's options, given after `run` or, since they are unambiguous, without it.
struct RunArguments {
    sim::RunCommandOptions options;
    std::string scene;
    std::string input;
};

std::vector<CLI::Option*> AddRunOptions(CLI::App& app, RunArguments& arguments) {
    sim::RunCommandOptions& options = arguments.options;
    return {
        app.add_option("--scene", arguments.scene,
                       std::string("Scene file (") + std::string(sim::kEmbeddedSceneArgument) +
                           ": the embedded playground)"),
        app.add_option("--input", arguments.input,
                       std::string("Recording file (") +
                           std::string(sim::kEmbeddedRecordingArgument) +
                           ": the embedded one-minute tour)"),
        app.add_option("--out", options.out, "Output folder")->capture_default_str(),
        app.add_option("--rate", options.rate, "Frames (and physics steps) a second")
            ->check(CLI::Range(sim::Runner::kLowestRate, sim::Runner::kHighestRate))
            ->capture_default_str(),
        app.add_option("--seed", options.seed, "Seed of the scene's random-number generator")
            ->capture_default_str(),
        app.add_flag("--quiet", options.quiet, "No progress line and no summary table"),
    };
}

bool AnyGiven(const std::vector<CLI::Option*>& options) {
    for (const CLI::Option* option : options) {
        if (option->count() > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "tovra-sim: replays recorded headset and controller input against a scene and "
        "writes a trace, an event log, a summary and pictures.\n"
        "Without a command it runs the embedded playground tour into ./tovra-run/; the run "
        "options work without the word run.",
        "tovra-sim"};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", "tovra-sim " + std::string(tovra::kVersion));
    app.footer(kExitStatusHelp);

    RunArguments runArguments;
    const std::vector<CLI::Option*> topLevelRunOptions = AddRunOptions(app, runArguments);
    auto* run = app.add_subcommand("run",
                                   "Run a scene with a recording (--input is required; --scene "
                                   "defaults to the embedded playground)");
    AddRunOptions(*run, runArguments);

    std::vector<std::string> checkFiles;
    auto* check = app.add_subcommand("check", "Validate scene and recording files");
    check->add_option("FILE", checkFiles, "Scene or recording files")->required();

    auto* catalogue = app.add_subcommand("catalogue", "List every catalogued type with its entry");

    auto* rig = app.add_subcommand("rig", "Editor commands on a scene file");
    rig->require_subcommand(1);
    sim::RigCommandOptions rigOptions;
    std::string rigWrite;
    float rigHeight = 0;
    CLI::Option* rigHeightOption = nullptr;
    for (const sim::RigCommandName& command : sim::kRigCommands) {
        auto* sub = rig->add_subcommand(command.subcommand,
                                        std::string("The editor command \"") + command.label +
                                            "\"; the result goes to --write FILE or, with "
                                            "--in-place, over the scene file");
        sub->add_option("SCENE", rigOptions.sceneFile, "Scene file")->required();
        sub->add_option("--object", rigOptions.objectPath, "Path of the object, e.g. \"Player\"")
            ->required();
        auto* write = sub->add_option("--write", rigWrite, "Write the result to this file");
        sub->add_flag("--in-place", rigOptions.inPlace,
                      "Replace the scene file (comments before the scene are kept, others are "
                      "dropped)")
            ->excludes(write);
        if (std::string_view(command.subcommand) == "set-height") {
            rigHeightOption =
                sub->add_option("--height", rigHeight,
                                "The player's height (m) the model is scaled to")
                    ->required()
                    ->check(CLI::PositiveNumber);
        }
        sub->callback([&rigOptions, label = command.label] { rigOptions.label = label; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version are not errors; every bad command line is status 2.
        return app.exit(error) == 0 ? sim::kExitOk : sim::kExitBadCommandLine;
    }
    CLI::App* chosen = app.get_subcommands().empty() ? nullptr : app.get_subcommands().front();
    if (chosen != nullptr && chosen != run && AnyGiven(topLevelRunOptions)) {
        std::cerr << "tovra-sim: the run options (--scene, --input, --out, --rate, --seed, "
                     "--quiet) do not go with "
                  << chosen->get_name() << "\nRun with --help for more information.\n";
        return sim::kExitBadCommandLine;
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
        if (!rigWrite.empty()) {
            rigOptions.writeTo = rigWrite;
        }
        if (rigHeightOption != nullptr && rigHeightOption->count() > 0) {
            rigOptions.height = rigHeight;
        }
        return commands.Rig(rigOptions, std::cout, std::cerr);
    }
    sim::RunCommandOptions& runOptions = runArguments.options;
    runOptions.runCommand = static_cast<bool>(*run);
    if (!runArguments.scene.empty()) {
        runOptions.scene = runArguments.scene;
    }
    if (!runArguments.input.empty()) {
        runOptions.input = runArguments.input;
    }
    if (isatty(fileno(stdout))) {
        runOptions.progress = stdout;
    }
    return commands.Run(runOptions, std::cout, std::cerr);
}
