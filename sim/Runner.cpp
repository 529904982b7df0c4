#include "sim/Runner.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "sim/ActionPerformer.h"
#include "sim/BoneTraceWriter.h"
#include "sim/DebugLineRecorder.h"
#include "sim/DeviceStateTable.h"
#include "sim/EventLog.h"
#include "sim/FloatText.h"
#include "sim/LogRecorder.h"
#include "sim/MapPicture.h"
#include "sim/OutputFile.h"
#include "sim/OutputFolder.h"
#include "sim/PathTraceSource.h"
#include "sim/PngRenderer.h"
#include "sim/ProfilePicture.h"
#include "sim/Progress.h"
#include "sim/RecordingLoader.h"
#include "sim/RecordingPlayer.h"
#include "sim/ReplayGltfWriter.h"
#include "sim/ReplayScene.h"
#include "sim/SvgRenderer.h"
#include "sim/TraceHistory.h"
#include "sim/TraceWriter.h"
#include "sim/ViewerPage.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

const std::vector<std::string>& OutputFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = {"trace.csv", "events.jsonl", "summary.json",
                                         "map.svg",   "profile.svg",  "replay.glb"};
        if (PngRenderer::Available()) {
            list.insert(list.end(), {"map.png", "profile.png"});
        }
        return list;
    }();
    return names;
}

namespace {

bool WriteOutput(OutputFile& file, const std::string& contents, std::string& failure) {
    if (!file.Open()) {
        failure = file.Error();
        return false;
    }
    file.Write(contents);
    file.StartWritingOut();
    return true;
}

// Why the run cannot go on after a frame: a state that is no longer finite makes every row
// after it meaningless (and the summary and pictures with it).
std::string StateFault(const Bindings& bindings, engine::Scene& scene, const TraceSample& sample) {
    if (bindings.sceneFault) {
        if (std::string fault = bindings.sceneFault(scene); !fault.empty()) {
            return fault;
        }
    }
    if (const char* value = sample.NonFiniteValue()) {
        return fmt::format("the player's {} is not finite", value);
    }
    return {};
}

struct RenderedPicture {
    std::string png;
    // Why it could not be drawn; empty when it was.
    std::string error;
};

RenderedPicture RenderPicture(const Drawing& drawing) {
    RenderedPicture picture;
    if (!PngRenderer::Render(drawing, picture.png, picture.error) && picture.error.empty()) {
        picture.error = "the picture could not be drawn";
    }
    return picture;
}

// Without a binding of its own, replay.glb follows the traced objects.
void DescribeTracedObjects(engine::Scene& scene, const TracePaths& paths, ReplayTracks& tracks) {
    const std::pair<const std::string*, const char*> traced[] = {{&paths.root, "root"},
                                                                 {&paths.head, "head"},
                                                                 {&paths.leftHand, "left-hand"},
                                                                 {&paths.rightHand, "right-hand"}};
    for (const auto& [path, role] : traced) {
        if (engine::GameObject* object = path->empty() ? nullptr : scene.Find(*path)) {
            tracks.Node(tracks.AddObject(scene, object->GetTransform())).role = role;
        }
    }
}

// Everything of a run that lives while frames are stepped. The scene goes before the driver
// (see Bindings::makeDeviceDriver); the log and debug-line recorders outlive both.
struct Session {
    EventLog events;
    std::optional<LogRecorder> logRecorder;
    DebugLineRecorder debugLines;
    std::unique_ptr<DeviceDriver> driver;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<TraceSource> traceSource;
    std::vector<std::unique_ptr<FrameObserver>> observers;

    ~Session() {
        traceSource.reset();
        observers.clear();
        scene.reset();
        driver.reset();
    }
};

}  // namespace

RunResult Runner::Run(const RunInputs& inputs, const RunOptions& options) const {
    // Wall time covers the whole run: loading, the frames, taking the scene down, the pictures
    // and writing every output (all but their flush to disk, which comes after the summary that
    // holds the figure); with options.started, the program's start as well.
    const auto started = options.started.value_or(std::chrono::steady_clock::now());
    RunResult result;
    if (!(options.rate >= kLowestRate && options.rate <= kHighestRate)) {
        result.failure = fmt::format("the frame rate must be from {} to {} Hz, got {}", kLowestRate,
                                     kHighestRate, options.rate);
        return result;
    }
    const scenefile::TypeRegistry& registry = scenefile::TypeRegistry::Global();

    RecordingLoader recordingLoader(&registry);
    std::optional<Recording> recording =
        recordingLoader.Load(inputs.recordingText, inputs.recordingFile, result.errors);

    Session session;
    session.logRecorder.emplace(session.events);
    session.scene = std::make_unique<engine::Scene>();
    engine::Scene& scene = *session.scene;
    // The scene's behaviours draw from its generator from their first Awake on.
    scene.GetRandom().Seed(options.seed);
    const float frameDelta = static_cast<float>(1.0 / options.rate);
    scene.GetClock().SetFixedDeltaTime(frameDelta);
    scene.GetClock().SetMaximumDeltaTime(std::max(1.0f / 3.0f, 2 * frameDelta));

    // The devices exist before the scene loads, so that what its components look up while they
    // wake is what they will read during the run.
    try {
        if (bindings_.makeDeviceDriver) {
            session.driver = bindings_.makeDeviceDriver(scene, session.events);
        }
    } catch (const std::exception& error) {
        result.failure = fmt::format("the simulated devices could not be made: {}", error.what());
        return result;
    }
    if (!session.driver) {
        session.driver = std::make_unique<DeviceStateTable>();
    }

    if (!bindings_.loadScene) {
        result.errors.push_back(
            FileError{inputs.sceneFile, "", "cannot be loaded: this build has no scene loader"});
    } else {
        FileErrors sceneErrors = bindings_.loadScene(inputs.sceneText, inputs.sceneFile, scene);
        result.errors.insert(result.errors.end(), sceneErrors.begin(), sceneErrors.end());
    }
    if (!options.avatarFile.empty() && result.errors.empty()) {
        FileErrors avatarErrors =
            bindings_.wearAvatar
                ? bindings_.wearAvatar(scene, options.avatarFile)
                : FileErrors{FileError{options.avatarFile, "",
                                       "cannot be worn: this build has no avatar importer"}};
        result.errors.insert(result.errors.end(), avatarErrors.begin(), avatarErrors.end());
    }
    if (!result.errors.empty() || !recording) {
        return result;
    }

    // The folder is this run's from here on: another run into it is refused, and what the
    // run writes stays hidden until every file is complete.
    OutputFolder folder;
    if (!folder.Open(options.outputFolder, result.failure)) {
        return result;
    }
    std::vector<OutputFile*> files;
    for (const std::string& name : OutputFileNames()) {
        OutputFile* file = folder.Add(name, result.failure);
        if (file == nullptr) {
            return result;
        }
        files.push_back(file);
    }
    // The viewer page comes with the run's other files, committed with them.
    OutputFile* viewerFile = nullptr;
    if (options.writeViewer && ViewerPage::Available()) {
        viewerFile = folder.Add(ViewerPage::kFileName, result.failure);
        if (viewerFile == nullptr) {
            return result;
        }
    }
    OutputFile& traceFile = *files[0];
    if (!traceFile.Open()) {
        result.failure = traceFile.Error();
        return result;
    }
    OutputFile* bonesFile = nullptr;
    if (options.bones) {
        bonesFile = folder.Add("bones.csv", result.failure);
        if (bonesFile == nullptr) {
            return result;
        }
        if (!bonesFile->Open()) {
            result.failure = bonesFile->Error();
            return result;
        }
    }
    std::string dumpText;

    const auto frames =
        static_cast<long long>(std::ceil(recording->duration * options.rate - 1e-9));
    Progress progress(options.progress, options.progress != nullptr, recording->duration);
    long long frame = 0;
    try {
        RunContext context{scene, session.events, *session.driver, nullptr, {}};
        if (bindings_.bindScene) {
            bindings_.bindScene(context);
        }
        session.traceSource = std::move(context.traceSource);
        session.observers = std::move(context.observers);
        if (!session.traceSource) {
            auto byPath = std::make_unique<PathTraceSource>(bindings_.tracePaths);
            std::vector<std::string> missing;
            byPath->Resolve(scene, missing);
            for (const std::string& path : missing) {
                engine::Log::Warning(
                    fmt::format("Trace: no object \"{}\" in the scene; its columns read 0", path));
            }
            session.traceSource = std::move(byPath);
        }

        ReplayTracks replay;
        if (bindings_.describeReplay) {
            bindings_.describeReplay(scene, replay);
        } else {
            DescribeTracedObjects(scene, bindings_.tracePaths, replay);
        }
        replay.Start(static_cast<std::size_t>(frames));

        ActionPerformer performer(
            scene, registry, session.events,
            UnitActions{bindings_.setUnit, bindings_.configureUnit, bindings_.enableUnit});
        RecordingPlayer player(*recording, *session.driver, &performer, &session.events);
        TraceWriter writer(traceFile.Stream());
        std::optional<BoneTraceWriter> boneWriter;
        if (bonesFile != nullptr) {
            boneWriter.emplace(bonesFile->Stream());
        }
        std::vector<BonePose> bones;
        TraceHistory history(static_cast<std::size_t>(frames));
        TraceSample sample;

        const auto framesStarted = std::chrono::steady_clock::now();
        for (frame = 1; frame <= frames; ++frame) {
            const double time = static_cast<double>(frame) / options.rate;
            session.events.SetStamp(static_cast<float>(time), static_cast<int>(frame));
            player.Advance(time);
            const std::size_t eventsBefore = session.events.Events().size();
            scene.Step(frameDelta);
            bool teleported = false;
            const auto& events = session.events.Events();
            for (std::size_t i = eventsBefore; i < events.size(); ++i) {
                teleported = teleported || std::holds_alternative<TeleportEvent>(events[i].data);
            }
            for (const auto& observer : session.observers) {
                observer->AfterFrame(scene);
            }
            session.traceSource->Sample(scene, frameDelta, sample);
            if (const std::string fault = StateFault(bindings_, scene, sample); !fault.empty()) {
                progress.Finish();
                result.failure = fmt::format("the run stopped at frame {} ({} s): {}", frame,
                                             static_cast<float>(time), fault);
                return result;
            }
            writer.WriteRow(static_cast<float>(time), static_cast<int>(frame), sample);
            if (boneWriter) {
                session.traceSource->SampleBones(bones);
                boneWriter->WriteFrame(static_cast<float>(time), static_cast<int>(frame), bones);
            }
            history.Add(static_cast<float>(time), static_cast<int>(frame), sample, teleported);
            replay.Sample();
            progress.Update(time, frame);
        }
        const auto framesEnded = std::chrono::steady_clock::now();
        traceFile.StartWritingOut();
        history.Finish();
        progress.Finish();

        if (options.dumpScene) {
            std::string error;
            if (!bindings_.dumpScene || !bindings_.dumpScene(scene, dumpText, error)) {
                result.failure =
                    bindings_.dumpScene ? error : "this build cannot write scene files";
                return result;
            }
            dumpText =
                fmt::format(
                    "// {} after the last frame (frame {}, {} s) of {}, as --dump-scene "
                    "writes it:\n// every setting, and each component's run-time state under "
                    "\"state\" (not read when the file is loaded).\n",
                    inputs.sceneFile, frames, FloatText(static_cast<float>(frames / options.rate)),
                    inputs.recordingFile) +
                dumpText;
        }
        std::vector<MapShape> shapes;
        if (bindings_.mapGeometry) {
            bindings_.mapGeometry(scene, shapes);
        }
        // Lines the scene writes while it is taken down belong to the run too.
        session.traceSource.reset();
        session.observers.clear();
        session.scene.reset();

        result.summary = Summary::From(history, session.events);
        result.summary.simulatedSeconds = static_cast<double>(frames) / options.rate;
        result.summary.traceSha256 = writer.Sha256Hex();
        result.summary.frameWallSeconds =
            std::chrono::duration<double>(framesEnded - framesStarted).count();

        const std::string title = fmt::format("{} with {}", inputs.sceneFile, inputs.recordingFile);
        MapInputs map{&history.Points(), &shapes, &session.debugLines.Lines(),
                      &session.events.Events(), title};
        const Drawing mapDrawing = MapPicture::Build(map);
        const Drawing profileDrawing = ProfilePicture::Build(
            history.Points(), session.events.Events(), result.summary.simulatedSeconds, title);
        // The PNG pictures are drawn and encoded on threads of their own while this one writes
        // the rest (each waits for its thread when it goes, also on the way out of a failure);
        // where no thread can be started, each is drawn when it is asked for.
        std::future<RenderedPicture> mapPicture, profilePicture;
        if (PngRenderer::Available()) {
            constexpr auto kPolicy = std::launch::async | std::launch::deferred;
            mapPicture = std::async(kPolicy, RenderPicture, std::cref(mapDrawing));
            profilePicture = std::async(kPolicy, RenderPicture, std::cref(profileDrawing));
        }

        std::ostringstream eventLines;
        session.events.WriteJsonLines(eventLines);
        ReplayScene::MarkFocus(session.events, replay);
        std::string replayError;
        std::string replayBytes = ReplayGltfWriter::Write(replay, options.rate, title, replayError);
        if (replayBytes.empty()) {
            result.failure = replayError;
            return result;
        }
        // The summary, which holds the wall time, is made and written last (contents[2]).
        std::vector<std::string> contents = {"",
                                             eventLines.str(),
                                             "",
                                             SvgRenderer::Render(mapDrawing),
                                             SvgRenderer::Render(profileDrawing),
                                             std::move(replayBytes)};
        for (std::future<RenderedPicture>* picture : {&mapPicture, &profilePicture}) {
            if (!picture->valid()) {
                continue;
            }
            RenderedPicture rendered = picture->get();
            if (!rendered.error.empty()) {
                result.failure = rendered.error;
                return result;
            }
            contents.push_back(std::move(rendered.png));
        }
        constexpr std::size_t kSummary = 2;
        for (std::size_t i = 1; i < files.size(); ++i) {
            if (i != kSummary && !WriteOutput(*files[i], contents[i], result.failure)) {
                return result;
            }
        }
        result.summary.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        contents[kSummary] = result.summary.Json();
        if (!WriteOutput(*files[kSummary], contents[kSummary], result.failure)) {
            return result;
        }
        if (viewerFile != nullptr) {
            if (!viewerFile->Open()) {
                result.failure = viewerFile->Error();
                return result;
            }
            ViewerPage::Write(viewerFile->Stream(), contents[5], contents[1], contents[2]);
        }
    } catch (const std::exception& error) {
        progress.Finish();
        result.failure = fmt::format("the run stopped at frame {}: {}", frame, error.what());
        return result;
    }

    if (!folder.Commit(result.failure)) {
        return result;
    }
    result.outputs = folder.Committed();
    if (options.dumpScene) {
        if (!OutputFile::WriteAtomically(*options.dumpScene, dumpText, result.failure)) {
            return result;
        }
        result.outputs.push_back(*options.dumpScene);
    }
    result.ok = true;
    return result;
}

}  // namespace sim
