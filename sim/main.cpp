// tovra-sim: replays recorded headset and controller input against a scene, headless.
// Without a command it runs the embedded playground tour into ./tovra-run/.

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    std::string dumpScene;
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
        app.add_option("--avatar", options.avatar,
                       "Humanoid model (.glb, .gltf, .vrm) the player wears instead of the "
                       "scene's"),
        app.add_option("--out", options.out, "Output folder")->capture_default_str(),
        app.add_option("--rate", options.rate, "Frames (and physics steps) a second")
            ->check(CLI::Range(sim::Runner::kLowestRate, sim::Runner::kHighestRate))
            ->capture_default_str(),
        app.add_option("--seed", options.seed, "Seed of the scene's random-number generator")
            ->capture_default_str(),
        app.add_flag("--quiet", options.quiet, "No progress line and no summary table"),
        app.add_flag("--bones", options.bones,
                     "Also write bones.csv: every humanoid bone of the player's model, each frame"),
        app.add_option("--dump-scene", arguments.dumpScene,
                       "Also write the scene as it stands after the last frame, with every "
                       "component's run-time state, to this file"),
    };
}

// A run touches some 25 MB of fresh heap (the replay's keys and buffer, the pictures, the
// physics pools): in pages of 4 KB that is some 6,000 page faults, in huge pages a few dozen.
// The heap is grown by blocks below the mapping threshold, their span is marked for huge pages
// where the system gives them on request, and the blocks are handed back at once: they stay in
// the heap (see the trim threshold) for the run to use. Nothing is touched here.
void BackTheHeapWithHugePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kBlock = 30 << 20;
    constexpr std::size_t kBlocks = 2;
    constexpr std::uintptr_t kHugePage = 2 << 20;
    void* blocks[kBlocks] = {};
    for (void*& block : blocks) {
        block = std::malloc(kBlock);
        if (block == nullptr) {
            continue;
        }
        const auto first = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t end = (first + kBlock) & ~(kHugePage - 1);
        if (end > start) {
            ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        }
    }
    for (void* block : blocks) {
        std::free(block);
    }
#endif
}

// A run makes and drops buffers of megabytes (replay.glb and its keys, the pictures, the
// pages of the outputs). Taken from the heap rather than each mapped and unmapped on its own,
// the memory one of them gives back is reused by the next instead of faulted in afresh.
void KeepLargeBuffersInTheHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // The picture threads too: an arena of their own could not reuse what the run gave back.
    mallopt(M_ARENA_MAX, 1);
#endif
    BackTheHeapWithHugePages();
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
    // A run's wall time is counted from here: starting the program is part of what it costs.
    const auto started = std::chrono::steady_clock::now();
    KeepLargeBuffersInTheHeap();
    CLI::App app{
        "tovra-sim: replays recorded headset and controller input against a scene and "
        "writes a trace, an event log, a summary, pictures and replay.glb (a glTF animation).\n"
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
    bool strict = false;
    check->add_flag("--strict", strict,
                    "Fail on configuration warnings too (what a run would log about the set-up)");

    auto* catalogue = app.add_subcommand(
        "catalogue",
        "List every type a scene can name, with its settings (type, unit, default, description)");
    std::vector<std::string> catalogueNames;
    bool catalogueJson = false;
    catalogue->add_option("TYPE", catalogueNames, "Only these types");
    catalogue->add_flag("--json", catalogueJson, "As JSON");

    auto* schema = app.add_subcommand(
        "schema", "Write the JSON Schema of scene or recording files (for editors and checks)");
    std::string schemaKind;
    std::string schemaWrite;
    schema->add_option("KIND", schemaKind, "scene or recording")
        ->required()
        ->check(CLI::IsMember({"scene", "recording"}));
    schema->add_option("--write", schemaWrite, "Write it to this file instead of the output");

    auto* newScene = app.add_subcommand(
        "new", "Write a new scene: a floor, the standard player rig and the parts named");
    std::string newFile;
    std::vector<std::string> newParts;
    bool newReplace = false;
    newScene->add_option("SCENE", newFile, "The scene file to write")->required();
    std::string partsHelp = "Parts to add, separated by commas:";
    for (const auto& [name, what] : sim::DefaultBindings().newSceneParts) {
        partsHelp += "\n  " + name + ": " + what;
    }
    newScene->add_option("--with", newParts, partsHelp)->delimiter(',');
    newScene->add_flag("--force", newReplace, "Replace the file if it exists");

    std::string viewFolder;
    auto* view = app.add_subcommand("view",
                                    "Write viewer.html into a run's folder: a page that plays the "
                                    "run in 3D (works offline, from a file:// URL)");
    view->add_option("RUNDIR", viewFolder, "The run's output folder (holding replay.glb)")
        ->required();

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
            rigHeightOption = sub->add_option("--height", rigHeight,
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
        std::cerr
            << "tovra-sim: the run options (--scene, --input, --avatar, --out, --rate, --seed, "
               "--quiet, --bones, --dump-scene) do not go with "
            << chosen->get_name() << "\nRun with --help for more information.\n";
        return sim::kExitBadCommandLine;
    }

    sim::Bindings bindings = sim::DefaultBindings();
    if (bindings.registerTypes) {
        bindings.registerTypes(scenefile::TypeRegistry::Global());
    }
    const sim::Commands commands(bindings);

    if (*check) {
        return commands.Check(checkFiles, strict, std::cout, std::cerr);
    }
    if (*catalogue) {
        return commands.Catalogue(catalogueNames, catalogueJson, std::cout, std::cerr);
    }
    if (*schema) {
        return commands.Schema(
            schemaKind,
            schemaWrite.empty() ? std::nullopt : std::optional<std::string>(schemaWrite), std::cout,
            std::cerr);
    }
    if (*newScene) {
        return commands.New(newFile, newParts, newReplace, std::cout, std::cerr);
    }
    if (*view) {
        return commands.View(viewFolder, std::cout, std::cerr);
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
    // The default run (no command) also writes the viewer page.
    runOptions.writeViewer = !runOptions.runCommand;
    if (!runArguments.scene.empty()) {
        runOptions.scene = runArguments.scene;
    }
    if (!runArguments.input.empty()) {
        runOptions.input = runArguments.input;
    }
    if (!runArguments.dumpScene.empty()) {
        runOptions.dumpScene = runArguments.dumpScene;
    }
    if (isatty(fileno(stdout))) {
        runOptions.progress = stdout;
    }
    runOptions.started = started;
    return commands.Run(runOptions, std::cout, std::cerr);
}
