// Two scenes in one process share nothing: the default playground and tour, stepped in two
// scenes frame by frame in turn, give each scene the trace, events (haptics included) and bird
// choices it gives when it runs alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "SimFixture.h"
#include "sim/ActionPerformer.h"
#include "sim/EmbeddedDefault.h"
#include "sim/EventLog.h"
#include "sim/Recording.h"
#include "sim/RecordingLoader.h"
#include "sim/RecordingPlayer.h"
#include "sim/Runner.h"
#include "sim/TraceSource.h"
#include "sim/TraceWriter.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/scene/BirdRandomizer.h"

namespace {

constexpr double kRate = 90;

// One run of the embedded default, stepped a frame at a time the way the runner steps it:
// devices made before the scene loads, the recording drives them, the scene steps, the player
// is sampled into the trace.
class SteppedRun {
public:
    explicit SteppedRun(std::uint32_t seed) {
        const sim::Bindings& bindings = simtest::RealBindings();
        sim::FileErrors errors;
        recording_ = sim::RecordingLoader(&scenefile::TypeRegistry::Global())
                         .Load(sim::EmbeddedDefault::TourRecording(), "tour.json", errors);
        EXPECT_TRUE(recording_.has_value() && errors.empty());
        scene_ = std::make_unique<engine::Scene>();
        scene_->GetRandom().Seed(seed);
        scene_->GetClock().SetFixedDeltaTime(kFrameDelta);
        scene_->GetClock().SetMaximumDeltaTime(1.0f / 3.0f);
        driver_ = bindings.makeDeviceDriver(*scene_, events_);
        errors =
            bindings.loadScene(sim::EmbeddedDefault::PlaygroundScene(), "playground.json", *scene_);
        EXPECT_TRUE(errors.empty());
        sim::RunContext context{*scene_, events_, *driver_, nullptr, {}};
        bindings.bindScene(context);
        traceSource_ = std::move(context.traceSource);
        observers_ = std::move(context.observers);
        EXPECT_NE(traceSource_, nullptr);
        performer_.emplace(
            *scene_, scenefile::TypeRegistry::Global(), events_,
            sim::UnitActions{bindings.setUnit, bindings.configureUnit, bindings.enableUnit});
        player_.emplace(*recording_, *driver_, &*performer_, &events_);
        frames_ = static_cast<long long>(recording_->duration * kRate + 0.5);
    }

    ~SteppedRun() {
        // The scene goes before the devices' driver, as in a run.
        traceSource_.reset();
        observers_.clear();
        player_.reset();
        performer_.reset();
        scene_.reset();
        driver_.reset();
    }

    // False once the recording is over.
    bool StepFrame() {
        if (frame_ >= frames_) {
            return false;
        }
        ++frame_;
        const double time = static_cast<double>(frame_) / kRate;
        events_.SetStamp(static_cast<float>(time), static_cast<int>(frame_));
        player_->Advance(time);
        scene_->Step(kFrameDelta);
        for (const auto& observer : observers_) {
            observer->AfterFrame(*scene_);
        }
        traceSource_->Sample(*scene_, kFrameDelta, sample_);
        writer_.WriteRow(static_cast<float>(time), static_cast<int>(frame_), sample_);
        birds_ += Birds() + '\n';
        return true;
    }

    std::string Trace() const { return trace_.str(); }
    std::string Events() const {
        std::ostringstream lines;
        events_.WriteJsonLines(lines);
        return lines.str();
    }
    // One line a frame: which birds of the scene's randomizers are on ("10010...").
    const std::string& BirdLines() const { return birds_; }

private:
    static constexpr float kFrameDelta = static_cast<float>(1.0 / kRate);

    std::string Birds() const {
        std::string on;
        for (engine::Component* component : scene_->PassOrder()) {
            if (auto* randomizer = dynamic_cast<tovra::BirdRandomizer*>(component)) {
                for (const engine::Ref<engine::GameObject>& bird : randomizer->birdObjects) {
                    on += bird && bird->ActiveSelf() ? '1' : '0';
                }
            }
        }
        return on;
    }

    std::optional<sim::Recording> recording_;
    sim::EventLog events_;
    std::unique_ptr<sim::DeviceDriver> driver_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<sim::TraceSource> traceSource_;
    std::vector<std::unique_ptr<sim::FrameObserver>> observers_;
    std::optional<sim::ActionPerformer> performer_;
    std::optional<sim::RecordingPlayer> player_;
    std::ostringstream trace_;
    sim::TraceWriter writer_{trace_};
    sim::TraceSample sample_;
    std::string birds_;
    long long frames_ = 0;
    long long frame_ = 0;
};

struct Outputs {
    std::string trace;
    std::string events;
    std::string birds;
};

Outputs Of(const SteppedRun& run) {
    return Outputs{run.Trace(), run.Events(), run.BirdLines()};
}

Outputs Alone(std::uint32_t seed) {
    SteppedRun run(seed);
    while (run.StepFrame()) {
    }
    return Of(run);
}

TEST(TwoScenes, SteppedInTurnEachGivesWhatItGivesAlone) {
    const Outputs first = Alone(1);
    const Outputs second = Alone(2);
    // Alone, a scene gives what the simulator's own run gives.
    {
        simtest::TemporaryFolder folder;
        sim::RunOptions options;
        options.outputFolder = folder.Path();
        const sim::RunResult run =
            sim::Runner(simtest::RealBindings())
                .Run(
                    sim::RunInputs{std::string(sim::EmbeddedDefault::PlaygroundScene()),
                                   "playground.json",
                                   std::string(sim::EmbeddedDefault::TourRecording()), "tour.json"},
                    options);
        ASSERT_TRUE(run.ok) << run.failure;
        ASSERT_TRUE(simtest::ReadFile(folder.Path() / "trace.csv") == first.trace)
            << "the stepped run no longer steps as the runner does";
        ASSERT_EQ(simtest::ReadFile(folder.Path() / "events.jsonl"), first.events);
    }
    // What the two must keep apart is there to keep apart: impulses, and birds drawn by seed.
    ASSERT_NE(first.events.find("\"event\":\"haptic\""), std::string::npos);
    ASSERT_NE(first.birds.find('1'), std::string::npos);
    ASSERT_NE(first.birds, second.birds);

    auto a = std::make_unique<SteppedRun>(1);
    auto b = std::make_unique<SteppedRun>(2);
    bool aRunning = true;
    bool bRunning = true;
    while (aRunning || bRunning) {
        aRunning = aRunning && a->StepFrame();
        bRunning = bRunning && b->StepFrame();
    }
    const Outputs interleavedFirst = Of(*a);
    const Outputs interleavedSecond = Of(*b);
    EXPECT_TRUE(interleavedFirst.trace == first.trace) << "the first scene's trace differs";
    EXPECT_EQ(interleavedFirst.events, first.events);
    EXPECT_EQ(interleavedFirst.birds, first.birds);
    EXPECT_TRUE(interleavedSecond.trace == second.trace) << "the second scene's trace differs";
    EXPECT_EQ(interleavedSecond.events, second.events);
    EXPECT_EQ(interleavedSecond.birds, second.birds);
}

}  // namespace
