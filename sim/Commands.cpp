/*
 * Carries out the tool's subcommands: each method gathers its inputs, has the work done by a
 * helper class or a function from the bindings, and turns the outcome into an exit status and
 * printed lines. Failures and warnings go to err, results to out. The methods are const and share
 * just the bindings, which are held by reference and must outlive the object; a function in them
 * may be empty, so it is tested before it is called. Schema, New and Rig finish their text before
 * writing it, so a failure on the way leaves the target file as it was.
 */
#include "sim/Commands.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "sim/CataloguePrinter.h"
#include "sim/ConfigurationCheck.h"
#include "sim/EmbeddedDefault.h"
#include "sim/EventLog.h"
#include "sim/JsonComments.h"
#include "sim/JsonDocument.h"
#include "sim/LogRecorder.h"
#include "sim/OutputFile.h"
#include "sim/RecordingLoader.h"
#include "sim/RecordingSchema.h"
#include "sim/Runner.h"
#include "sim/ViewerPage.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/JsonValues.h"
#include "tovra/platform/scenefile/NearestName.h"
#include "tovra/platform/scenefile/SceneSchema.h"
#include "tovra/platform/scenefile/TypeCatalogue.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

namespace {

void PrintErrors(const FileErrors& errors, std::ostream& err) {
    for (const FileError& error : errors) {
        err << error.ToString() << '\n';
    }
}

// Takes the compiled-in text when no path is given or the path equals the reserved argument, and
// the file otherwise. The comparison is exact, so a real file with the reserved name can still be
// reached as ./NAME. The name is set even when reading fails.
bool ReadInput(const std::optional<std::string>& path, std::string_view embeddedArgument,
               std::string_view embedded, std::string_view embeddedName, std::string& text,
               std::string& name, FileErrors& errors) {
    if (!path || *path == embeddedArgument) {
        text = std::string(embedded);
        name = std::string(embeddedName);
        return true;
    }
    name = *path;
    return ReadTextFile(*path, text, errors);
}

// The start is an index into the event list: a caller notes the size before a step and afterwards
// prints just the lines added since. Events of other kinds are passed over.
void PrintLogLines(const EventLog& events, std::size_t from, std::ostream& out) {
    const std::vector<Event>& all = events.Events();
    for (std::size_t i = from; i < all.size(); ++i) {
        if (const auto* line = std::get_if<LogEvent>(&all[i].data)) {
            out << '[' << engine::LogLevelName(line->level) << "] " << line->text << '\n';
        }
    }
}

}  // namespace

// The stages run in order and each can end the run: the command line, reading both inputs, then
// the runner. The runner reports trouble in two ways, as a list of file errors or as one failure
// text with ok false, and the list is looked at first.
int Commands::Run(const RunCommandOptions& options, std::ostream& out, std::ostream& err) const {
    // The embedded tour is the playground's: replayed against another scene it would walk that
    // scene blind, so a recording is asked for whenever a scene or the run command is named.
    if (!options.input && (options.scene || options.runCommand)) {
        err << fmt::format(
            "tovra-sim: {} needs a recording to replay: name it with --input FILE, or give "
            "--input {} for the embedded one-minute tour (made for the playground; tovra-sim "
            "without a command runs the two together)\n",
            options.scene ? "--scene " + *options.scene : std::string("run"),
            kEmbeddedRecordingArgument);
        return kExitBadCommandLine;
    }
    RunInputs inputs;
    FileErrors errors;
    // The result is not tested here, so that a bad scene path and a bad recording path are
    // reported together after both reads.
    ReadInput(options.scene, kEmbeddedSceneArgument, EmbeddedDefault::PlaygroundScene(),
              EmbeddedDefault::kSceneName, inputs.sceneText, inputs.sceneFile, errors);
    ReadInput(options.input, kEmbeddedRecordingArgument, EmbeddedDefault::TourRecording(),
              EmbeddedDefault::kRecordingName, inputs.recordingText, inputs.recordingFile, errors);
    if (!errors.empty()) {
        PrintErrors(errors, err);
        return kExitBadFiles;
    }
    RunOptions runOptions;
    runOptions.avatarFile = options.avatar;
    runOptions.outputFolder = options.out;
    runOptions.rate = options.rate;
    runOptions.seed = options.seed;
    runOptions.writeViewer = options.writeViewer;
    runOptions.bones = options.bones;
    if (options.dumpScene) {
        runOptions.dumpScene = *options.dumpScene;
    }
    // Quiet wins over a progress stream the caller has set.
    runOptions.progress = options.quiet ? nullptr : options.progress;
    runOptions.started = options.started;

    const RunResult result = Runner(bindings_).Run(inputs, runOptions);
    if (!result.errors.empty()) {
        PrintErrors(result.errors, err);
        err << "tovra-sim: nothing was run; no output was written\n";
        return kExitBadFiles;
    }
    if (!result.ok) {
        err << "tovra-sim: " << result.failure << '\n';
        return kExitBadFiles;
    }
    if (!options.quiet) {
        out << fmt::format("tovra-sim: {} with {}, outputs in {}\n", inputs.sceneFile,
                           inputs.recordingFile, options.out);
        out << result.summary.Table();
        // The hint needs both the request and an available page, so a build without the page does
        // not point the user to it.
        if (options.writeViewer && ViewerPage::Available()) {
            out << fmt::format(
                "tovra-sim: open {} in a browser to watch the run\n",
                (std::filesystem::path(options.out) / ViewerPage::kFileName).string());
        }
    }
    return kExitOk;
}

int Commands::View(const std::string& runFolder, std::ostream& out, std::ostream& err) const {
    FileErrors errors;
    if (!ViewerPage::Write(runFolder, errors)) {
        PrintErrors(errors, err);
        err << "tovra-sim: view needs the folder of a run (tovra-sim run --out FOLDER writes "
               "one)\n";
        return kExitBadFiles;
    }
    out << fmt::format("tovra-sim: wrote {}; open it in a browser\n",
                       (std::filesystem::path(runFolder) / ViewerPage::kFileName).string());
    return kExitOk;
}

// Each file has its own errors and warnings, and a bad one does not stop the loop: the rest are
// still checked, and one failure is enough for kExitBadFiles. An empty list gives kExitOk.
int Commands::Check(const std::vector<std::string>& files, bool strict, std::ostream& out,
                    std::ostream& err) const {
    const scenefile::TypeRegistry& registry = scenefile::TypeRegistry::Global();
    bool allValid = true;
    for (const std::string& file : files) {
        FileErrors errors;
        FileErrors warnings;
        std::string text;
        std::optional<nlohmann::json> document;
        // If the file cannot be read, the document stays empty and the tests for its kind are
        // skipped, so the user sees the read error without a second, misleading one.
        if (ReadTextFile(file, text, errors)) {
            document = ParseJsonDocument(text, file, errors);
        }
        if (document) {
            // The kind is told from the top-level keys, not the file name. Scene is tested first,
            // so a document with both "objects" and "duration" is checked as a scene; an array or
            // a plain value is neither.
            const bool scene = document->is_object() && document->contains("objects");
            // A document with "devices" or "actions" but no "duration" still goes to the recording
            // loader, so its errors come from there and not from the general message below.
            const bool recording = document->is_object() &&
                                   (document->contains("duration") ||
                                    document->contains("devices") || document->contains("actions"));
            if (scene) {
                if (!bindings_.loadScene) {
                    errors.push_back(
                        FileError{file, "", "cannot be checked: this build has no scene loader"});
                } else {
                    // Lines the scene's components write while loading are not the file's
                    // errors; keep them off the terminal. What they would say about the set-up
                    // is asked of them below.
                    EventLog ignored;
                    // Locals are destroyed in reverse order, so the probe scene goes first, while
                    // the recorder and its log still exist. Keep these three declarations in this
                    // order.
                    LogRecorder quiet(ignored);
                    engine::Scene probe;
                    FileErrors sceneErrors = bindings_.loadScene(text, file, probe);
                    errors.insert(errors.end(), sceneErrors.begin(), sceneErrors.end());
                    // The configuration questions are put to the loaded components, so they wait
                    // until the scene has loaded without errors.
                    if (sceneErrors.empty()) {
                        warnings = ConfigurationCheck::ForScene(file, probe, registry);
                    }
                }
            } else if (recording) {
                if (std::optional<Recording> loaded =
                        RecordingLoader(&registry).LoadDocument(*document, file, errors)) {
                    warnings = ConfigurationCheck::ForRecording(file, *loaded, registry);
                }
            } else {
                errors.push_back(FileError{
                    file, "",
                    "is neither a scene (an object with \"objects\") nor a recording (an object "
                    "with \"duration\")"});
            }
        }
        // Warnings are printed in both modes; strict changes the verdict, not what is shown.
        for (const FileError& warning : warnings) {
            err << ConfigurationCheck::ToString(warning) << '\n';
        }
        // Errors outrank warnings. With no errors and two warnings the file is "valid, with 2
        // warnings", or under strict "not valid with --strict: 2 warnings", which also fails the
        // command.
        if (!errors.empty()) {
            allValid = false;
            PrintErrors(errors, err);
        } else if (warnings.empty()) {
            out << file << ": valid\n";
        } else if (strict) {
            allValid = false;
            err << fmt::format("{}: not valid with --strict: {} {}\n", file, warnings.size(),
                               warnings.size() == 1 ? "warning" : "warnings");
        } else {
            out << fmt::format("{}: valid, with {} {}\n", file, warnings.size(),
                               warnings.size() == 1 ? "warning" : "warnings");
        }
    }
    return allValid ? kExitOk : kExitBadFiles;
}

int Commands::Catalogue(const std::vector<std::string>& names, bool json, std::ostream& out,
                        std::ostream& err) const {
    // The chosen pointers lead into this catalogue, so it has to live until the printers return.
    const scenefile::TypeCatalogue catalogue(scenefile::TypeRegistry::Global());
    std::vector<const scenefile::TypeDescription*> chosen;
    std::vector<std::string> known;
    for (const scenefile::TypeDescription& type : catalogue.Types()) {
        // Names are collected even when certain types were asked for, because the suggestion for a
        // mistyped name is drawn from them.
        known.push_back(type.name);
        if (names.empty()) {
            chosen.push_back(&type);
        }
    }
    // The first unknown name ends the command before anything reaches out. Order and repeats are
    // kept: A B A prints three entries.
    for (const std::string& name : names) {
        const scenefile::TypeDescription* type = catalogue.Find(name);
        if (type == nullptr) {
            err << fmt::format("tovra-sim: no registered type \"{}\"{}\n", name,
                               scenefile::NearestName::Suggestion(name, known));
            return kExitBadCommandLine;
        }
        chosen.push_back(type);
    }
    // Stays empty when the bindings have no display names, which the printers accept.
    DisplayNameOf displayName;
    if (bindings_.displayName) {
        displayName = [this](const scenefile::TypeDescription& type) {
            return bindings_.displayName(*type.info);
        };
    }
    // JSON is tested before the empty case, so an empty registry gives an object with an empty
    // "types" list, which a tool can parse, instead of a sentence.
    if (json) {
        out << scenefile::json_values::Format(CataloguePrinter::Json(chosen, displayName));
    } else if (chosen.empty()) {
        out << "No types are registered in this build.\n";
    } else {
        CataloguePrinter::Text(chosen, displayName, out);
    }
    return kExitOk;
}

int Commands::Schema(const std::string& kind, const std::optional<std::string>& writeTo,
                     std::ostream& out, std::ostream& err) const {
    const scenefile::TypeCatalogue catalogue(scenefile::TypeRegistry::Global());
    nlohmann::ordered_json schema;
    // The kind is matched exactly, case included, and a wrong one is refused before the target
    // file is touched.
    if (kind == "scene") {
        schema = scenefile::SceneSchema::Build(catalogue);
    } else if (kind == "recording") {
        schema = RecordingSchema::Build(catalogue);
    } else {
        err << fmt::format("tovra-sim: no schema \"{}\"; expected scene or recording{}\n", kind,
                           scenefile::NearestName::Suggestion(kind, {"scene", "recording"}));
        return kExitBadCommandLine;
    }
    // Indented by two spaces, with a final newline; the stream and the file get the same text.
    const std::string text = schema.dump(2) + "\n";
    if (!writeTo) {
        out << text;
        return kExitOk;
    }
    std::string error;
    if (!OutputFile::WriteAtomically(*writeTo, text, error)) {
        err << "tovra-sim: " << error << '\n';
        return kExitBadFiles;
    }
    out << fmt::format("wrote the {} schema to {}\n", kind, *writeTo);
    return kExitOk;
}

int Commands::New(const std::string& sceneFile, const std::vector<std::string>& parts, bool replace,
                  std::ostream& out, std::ostream& err) const {
    if (!bindings_.newScene) {
        err << "tovra-sim: new scenes need the player and the standard scenes, which this build "
               "does not have\n";
        return kExitBadFiles;
    }
    std::error_code ignored;
    // This form of exists() does not throw. A path that cannot be examined counts as absent, so
    // trouble with it shows up when the file is written.
    if (!replace && std::filesystem::exists(sceneFile, ignored)) {
        err << fmt::format("tovra-sim: {} exists; give --force to replace it\n", sceneFile);
        return kExitBadCommandLine;
    }
    std::string text;
    std::string error;
    if (!bindings_.newScene(parts, text, error)) {
        std::string known;
        // A refusal lists the parts with their descriptions, one to a line, so the user can
        // correct the command without looking them up.
        for (const auto& [name, what] : bindings_.newSceneParts) {
            known += fmt::format("\n  {}: {}", name, what);
        }
        err << fmt::format("tovra-sim: {}\nThe parts are:{}\n", error, known);
        return kExitBadCommandLine;
    }
    if (!OutputFile::WriteAtomically(sceneFile, text, error)) {
        err << "tovra-sim: " << error << '\n';
        return kExitBadFiles;
    }
    std::string with;
    // Each part brings its own leading comma: two parts A and B give ", A, B" after "player rig",
    // and no parts leave the sentence unchanged.
    for (const std::string& part : parts) {
        with += ", " + part;
    }
    out << fmt::format(
        "wrote {}: a floor, the interaction manager and the standard player rig{}\n"
        "next: tovra-sim check {}; then tovra-sim run --scene {} --input RECORDING\n",
        sceneFile, with, sceneFile, sceneFile);
    return kExitOk;
}

// Loads a scene, runs one editor command on one object and writes the result. The checks, the edit
// and the conversion to text come before the write, so with --in-place the scene file is not
// touched when one of them fails.
int Commands::Rig(const RigCommandOptions& options, std::ostream& out, std::ostream& err) const {
    const std::string& label = options.label;
    const std::string& sceneFile = options.sceneFile;
    // One comparison catches both mistakes: with neither option it is false == false, with both it
    // is true == true.
    if (options.writeTo.has_value() == options.inPlace) {
        err << "tovra-sim: say where the edited scene goes: --write FILE, or --in-place to "
               "replace "
            << sceneFile << '\n';
        return kExitBadCommandLine;
    }
    const auto command = bindings_.editorCommands.find(label);
    // A label may be present with an empty function, which would throw when called, so being in
    // the map is not enough.
    if (command == bindings_.editorCommands.end() || !command->second) {
        err << fmt::format("tovra-sim: the editor command \"{}\" is not available in this build\n",
                           label);
        return kExitBadFiles;
    }
    if (!bindings_.loadScene || !bindings_.writeScene) {
        err << "tovra-sim: editing scene files needs the scene loader and writer, which this "
               "build does not have\n";
        return kExitBadFiles;
    }
    FileErrors errors;
    std::string text;
    if (!ReadTextFile(sceneFile, text, errors)) {
        PrintErrors(errors, err);
        return kExitBadFiles;
    }
    EventLog lines;
    // Recording starts before the load, so the log also holds the components' own lines; if
    // loading fails, just the errors are printed.
    LogRecorder recorder(lines);
    engine::Scene scene;
    errors = bindings_.loadScene(text, sceneFile, scene);
    if (!errors.empty()) {
        PrintErrors(errors, err);
        return kExitBadFiles;
    }
    engine::GameObject* object = scene.Find(options.objectPath);
    // The command takes the object by reference, so a missing one has to be dealt with here.
    if (object == nullptr) {
        err << fmt::format("{}: no object \"{}\"\n", sceneFile, options.objectPath);
        return kExitBadFiles;
    }
    // Falls back to the scene file, which after the first test can happen just with --in-place.
    const std::string target = options.writeTo.value_or(sceneFile);
    // The command's own lines, not those the components wrote while the scene loaded.
    const std::size_t firstLine = lines.Events().size();
    const bool done = command->second(scene, *object, EditorCommandArguments{options.height});
    // Printed before the result is tested, so that a command that refuses still gets its reasons
    // shown.
    PrintLogLines(lines, firstLine, out);
    if (!done) {
        err << fmt::format("tovra-sim: \"{}\" was not carried out; {} was not written\n", label,
                           target);
        return kExitBadFiles;
    }
    std::string written;
    std::string error;
    if (!bindings_.writeScene(scene, written, error)) {
        err << "tovra-sim: " << error << '\n';
        return kExitBadFiles;
    }
    // The writer keeps no comments; the block before the document is carried over, and the
    // others are named as dropped rather than lost unseen.
    written = JsonComments::Leading(text) + written;
    // The target may be the file that was read, so the scene and its leading comments must be
    // complete in memory by now.
    if (!OutputFile::WriteAtomically(target, written, error)) {
        err << "tovra-sim: " << error << '\n';
        return kExitBadFiles;
    }
    out << fmt::format("{} on {}: wrote {}\n", label, options.objectPath, target);
    // Counted in the text read at the start, because with --in-place the file on disk has already
    // been replaced.
    if (const std::size_t dropped = JsonComments::CountAfterLeading(text); dropped > 0) {
        out << fmt::format(
            "tovra-sim: note: {} comment{} inside the scene of {} {} not kept (only the comments "
            "before the scene's opening brace are)\n",
            dropped, dropped == 1 ? "" : "s", sceneFile, dropped == 1 ? "was" : "were");
    }
    return kExitOk;
}

}  // namespace sim
