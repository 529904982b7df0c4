#include "sim/Runner.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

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

// Places in OutputFileNames.
constexpr std::size_t kEvents = 1;
constexpr std::size_t kSummary = 2;
constexpr std::size_t kMapSvg = 3;
constexpr std::size_t kProfileSvg = 4;
constexpr std::size_t kReplay = 5;
constexpr std::size_t kPictures = 6;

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

// Whether this process may run on more than one core at a time.
bool SeveralCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return CPU_COUNT(&cores) > 1;
    }
#endif
    return std::thread::hardware_concurrency() > 1;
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

        // Megabytes of keys by the end; handed back once replay.glb holds them, for the
        // pictures to draw in.
        auto replay = std::make_unique<ReplayTracks>();
        if (bindings_.describeReplay) {
            bindings_.describeReplay(scene, *replay);
        } else {
            DescribeTracedObjects(scene, bindings_.tracePaths, *replay);
        }
        replay->Start(static_cast<std::size_t>(frames));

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
            replay->Sample();
            progress.Update(time, frame);
        }
        const auto framesEnded = std::chrono::steady_clock::now();
        folder.SyncSoon(traceFile);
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
        // With cores to spare, the PNG pictures are drawn and encoded on threads of their own
        // while this one writes the rest (each waits for its thread when it goes, also on the
        // way out of a failure). On a single core, or where no thread can be started, each is
        // drawn when it is asked for, after the large files are handed to the disk: the drawing
        // then fills the wait for the disk instead of holding those files back.
        std::future<RenderedPicture> mapPicture, profilePicture;
        if (PngRenderer::Available()) {
            const auto policy =
                SeveralCores() ? std::launch::async | std::launch::deferred : std::launch::deferred;
            mapPicture = std::async(policy, RenderPicture, std::cref(mapDrawing));
            profilePicture = std::async(policy, RenderPicture, std::cref(profileDrawing));
        }

        // Each file is handed to the disk as soon as it is complete, so that the waits for the
        // disk overlap what is still to be made; the summary, which holds the wall time, is
        // made last.
        std::string events;
        session.events.AppendJsonLines(events);
        if (!WriteOutput(*files[kEvents], events, result.failure)) {
            return result;
        }
        folder.SyncSoon(*files[kEvents]);
        ReplayScene::MarkFocus(session.events, *replay);
        std::string replayError;
        const std::string replayBytes =
            ReplayGltfWriter::Write(*replay, options.rate, title, replayError);
        replay.reset();
        if (replayBytes.empty()) {
            result.failure = replayError;
            return result;
        }
        if (!WriteOutput(*files[kReplay], replayBytes, result.failure)) {
            return result;
        }
        folder.SyncSoon(*files[kReplay]);
        // The viewer page holds the summary too: it is written now with the summary as it
        // stands, and only the summary's few bytes are put right once the wall time is known.
        const std::string viewerSummary = viewerFile != nullptr ? result.summary.Json() : "";
        if (viewerFile != nullptr) {
            if (!viewerFile->Open()) {
                result.failure = viewerFile->Error();
                return result;
            }
            ViewerPage::Write(viewerFile->Stream(), replayBytes, events, viewerSummary);
            folder.SyncSoon(*viewerFile);
        }
        if (!WriteOutput(*files[kMapSvg], SvgRenderer::Render(mapDrawing), result.failure) ||
            !WriteOutput(*files[kProfileSvg], SvgRenderer::Render(profileDrawing),
                         result.failure)) {
            return result;
        }
        std::size_t next = kPictures;
        for (std::future<RenderedPicture>* picture : {&mapPicture, &profilePicture}) {
            if (!picture->valid()) {
                continue;
            }
            const RenderedPicture rendered = picture->get();
            if (!rendered.error.empty()) {
                result.failure = rendered.error;
                return result;
            }
            if (!WriteOutput(*files[next++], rendered.png, result.failure)) {
                return result;
            }
        }
        result.summary.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const std::string summary = result.summary.Json();
        if (!WriteOutput(*files[kSummary], summary, result.failure)) {
            return result;
        }
        if (viewerFile != nullptr) {
            ViewerPage::ReplaceSummary(*viewerFile, replayBytes, events, viewerSummary, summary);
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
