// The default playground allocates nothing frame after frame once every kind of frame it has
// has run: its tour (teleporting, pointing at and touching the cubes, pressing the calibration
// panel, walking, jumping, crouching, turning every way, flying through the wall) is played
// once to warm up, then again and again from where it began, and no frame of the later passes
// touches the heap. Starting the recorded units happens between frames, as the simulator does
// it, and is not counted.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "sim/Bindings.h"
#include "sim/EmbeddedDefault.h"
#include "sim/EventLog.h"
#include "sim/LogRecorder.h"
#include "sim/RecordingLoader.h"
#include "sim/RecordingPlayer.h"
#include "tests/support/AllocationCounter.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/xr/TeleportationProvider.h"

namespace {

constexpr double kRate = 90;

// What a pass of the tour did, counted by listeners that do not allocate.
struct Happenings {
    int teleports = 0;
    int jumps = 0;
    int landings = 0;
    int focuses = 0;
    int interacts = 0;
    std::size_t haptics = 0;
};

class PlaygroundTour {
public:
    PlaygroundTour() {
        bindings_ = sim::DefaultBindings();
        bindings_.registerTypes(scenefile::TypeRegistry::Global());
        sim::FileErrors errors;
        recording_ = sim::RecordingLoader(&scenefile::TypeRegistry::Global())
                         .Load(sim::EmbeddedDefault::TourRecording(), "tour.json", errors);
        // Haptic impulses are logged from inside frames; the log has its room from the start,
        // as a simulator run's log would need for a long session.
        events_.Reserve(4096);
        scene_ = std::make_unique<engine::Scene>();
        scene_->GetRandom().Seed(1);
        scene_->GetClock().SetFixedDeltaTime(static_cast<float>(1.0 / kRate));
        driver_ = bindings_.makeDeviceDriver(*scene_, events_);
        loadErrors_ = bindings_.loadScene(sim::EmbeddedDefault::PlaygroundScene(),
                                          "playground.json", *scene_);
        performer_.emplace(
            *scene_, scenefile::TypeRegistry::Global(), events_,
            sim::UnitActions{bindings_.setUnit, bindings_.configureUnit, bindings_.enableUnit});
    }

    ~PlaygroundTour() {
        scene_.reset();
        driver_.reset();
    }

    bool Loaded() const { return recording_ && driver_ && loadErrors_.empty(); }
    const sim::EventLog& Events() const { return events_; }

    // Remembers where the player starts and listens to what it does.
    void Watch() {
        rig_ = tovra::TovraCharacter::playerInstance.Get();
        ASSERT_NE(rig_, nullptr);
        root_ = &rig_->GetTransform();
        startPosition_ = root_->Position();
        startRotation_ = root_->Rotation();
        startHeight_ = rig_->characterHeight;
        startArm_ = rig_->armLength;
        characters::Character& character = *rig_->character;
        character.EventJump.Add([this](float) { ++counted_.jumps; });
        character.EventLand.Add([this](float) { ++counted_.landings; });
        auto* xrCharacter = dynamic_cast<tovra::XRCharacter*>(&character);
        ASSERT_NE(xrCharacter, nullptr);
        xrCharacter->InteractionPart()->EventFocus.Add(
            [this](characters::Character*, characters::IInteractive*, tovra::InteractionSource) {
                ++counted_.focuses;
            });
        xrCharacter->InteractionPart()->EventInteract.Add(
            [this](characters::Character*, characters::IInteractive*, tovra::InteractionSource) {
                ++counted_.interacts;
            });
        xr::TeleportationProvider* provider = xr::TeleportationProvider::FindIn(*scene_);
        ASSERT_NE(provider, nullptr);
        provider->teleported.Add([this](const xr::TeleportRequest&) { ++counted_.teleports; });
    }

    // Puts the player back where and as tall as it started: the tour's panel presses made it
    // taller and its walk ended elsewhere.
    void Restart() {
        root_->SetPositionAndRotation(startPosition_, startRotation_);
        if (auto* body = root_->GetGameObject().GetComponent<physics::Rigidbody>()) {
            body->SetVelocity(engine::Vector3(0.0f));
        }
        scene_->System<physics::PhysicsWorld>().SyncTransforms();
        rig_->AdjustHeight(startHeight_);
        rig_->AdjustArmLength(startArm_);
    }

    // One pass of the tour; the allocations its frames made.
    std::size_t Play(Happenings& happened) {
        counted_ = Happenings{};
        const std::size_t hapticsBefore = events_.Count<sim::HapticEvent>();
        sim::RecordingPlayer player(*recording_, *driver_, &*performer_, &events_);
        const auto frames = static_cast<long long>(recording_->duration * kRate + 0.5);
        std::size_t allocations = 0;
        for (long long frame = 1; frame <= frames; ++frame) {
            player.Advance(static_cast<double>(frame) / kRate);
            testing_support::AllocationCounter counter;
            scene_->Step(static_cast<float>(1.0 / kRate));
            allocations += counter.Count();
        }
        happened = counted_;
        happened.haptics = events_.Count<sim::HapticEvent>() - hapticsBefore;
        return allocations;
    }

private:
    sim::Bindings bindings_;
    std::optional<sim::Recording> recording_;
    sim::EventLog events_;
    sim::LogRecorder log_{events_};
    std::unique_ptr<sim::DeviceDriver> driver_;
    std::unique_ptr<engine::Scene> scene_;
    sim::FileErrors loadErrors_;
    std::optional<sim::ActionPerformer> performer_;
    tovra::TovraCharacter* rig_ = nullptr;
    engine::Transform* root_ = nullptr;
    engine::Vector3 startPosition_{0.0f};
    engine::Quaternion startRotation_{1, 0, 0, 0};
    float startHeight_ = 0;
    float startArm_ = 0;
    Happenings counted_;
};

TEST(PlaygroundAllocations, TheTourPlayedAgainAndAgainAllocatesNothingOnceWarm) {
    PlaygroundTour tour;
    ASSERT_TRUE(tour.Loaded());
    tour.Watch();
    ASSERT_FALSE(HasFatalFailure());

    Happenings warmUp;
    tour.Play(warmUp);
    // A restarted pass does not begin exactly as the first did (the units' eased state carries
    // over), so its ray sweeps may focus a cube once more or less than the warm-up; the
    // restarted passes are alike among themselves. Enough passes for over 100,000 counted
    // frames.
    constexpr int kPasses = 19;
    std::optional<Happenings> firstRestarted;
    std::size_t allocations = 0;
    for (int pass = 1; pass <= kPasses; ++pass) {
        SCOPED_TRACE(pass);
        tour.Restart();
        Happenings happened;
        allocations += tour.Play(happened);
        // Each pass did everything the first one did.
        EXPECT_EQ(happened.teleports, warmUp.teleports);
        EXPECT_GE(happened.teleports, 1);
        EXPECT_GE(happened.jumps, 1);
        EXPECT_GE(happened.landings, 1);
        EXPECT_EQ(happened.interacts, warmUp.interacts);
        EXPECT_GE(happened.interacts, 2);
        EXPECT_GE(happened.focuses, 10);
        EXPECT_EQ(happened.haptics, warmUp.haptics);
        EXPECT_GE(happened.haptics, 4u);
        if (!firstRestarted) {
            firstRestarted = happened;
        }
        EXPECT_EQ(happened.focuses, firstRestarted->focuses);
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(tour.Events().CountLogLines(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(tour.Events().CountLogLines(engine::LogLevel::Error), 0u);
}

}  // namespace
