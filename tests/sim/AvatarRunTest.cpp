// The default tour worn by an imported avatar: movement does not depend on the model, and a
// model that cannot be worn stops the run before anything is written.

#include <gtest/gtest.h>

#include <filesystem>

#include "SimFixture.h"
#include "sim/Bindings.h"
#include "sim/EmbeddedDefault.h"
#include "sim/Runner.h"

namespace {

using simtest::ReadFile;
using simtest::TemporaryFolder;

// Replays the embedded tour through sim::Runner and compares what comes out when the player wears
// an avatar file instead of the mannequin. Both tests feed the inputs from Tour() to a Runner over
// the shared bindings and vary the RunOptions: where the output goes and which avatar is worn. One
// test wears a usable avatar, the other an incomplete one that has to be refused.
const sim::Bindings& Defaults() {
    return simtest::RealBindings();
}

// Scene and recording travel as text, so the file names beside them are labels and no file of that
// name is opened here.
sim::RunInputs Tour() {
    sim::RunInputs inputs;
    inputs.sceneText = std::string(sim::EmbeddedDefault::PlaygroundScene());
    inputs.sceneFile = "playground.json";
    inputs.recordingText = std::string(sim::EmbeddedDefault::TourRecording());
    inputs.recordingFile = "tour.json";
    return inputs;
}

std::string AvatarPath(const char* file) {
    return std::string(TOVRA_TEST_AVATAR_DIR) + "/" + file;
}

TEST(AvatarRun, TheTourGivesTheSameFiguresWearingTheTestAvatarAsTheMannequin) {
    TemporaryFolder mannequinRun, avatarRun;
    sim::RunOptions options;
    options.outputFolder = mannequinRun.Path();
    const sim::RunResult mannequin = sim::Runner(Defaults()).Run(Tour(), options);
    ASSERT_TRUE(mannequin.ok) << mannequin.failure;
    // The options are reused: a second folder keeps the two runs' files apart, and the avatar is
    // set only now, so the first run wore the mannequin.
    options.outputFolder = avatarRun.Path();
    options.avatarFile = AvatarPath("tovra-avatar.vrm");
    const sim::RunResult avatar = sim::Runner(Defaults()).Run(Tour(), options);
    ASSERT_TRUE(avatar.errors.empty()) << avatar.errors.front().ToString();
    ASSERT_TRUE(avatar.ok) << avatar.failure;

    const sim::Summary& a = mannequin.summary;
    const sim::Summary& b = avatar.summary;
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.distanceMetres, b.distanceMetres);
    EXPECT_EQ(a.maxHorizontalSpeed, b.maxHorizontalSpeed);
    EXPECT_EQ(a.jumps, b.jumps);
    EXPECT_EQ(a.landings, b.landings);
    EXPECT_EQ(a.teleports, b.teleports);
    EXPECT_EQ(a.focusEvents, b.focusEvents);
    EXPECT_EQ(a.interactEvents, b.interactEvents);
    EXPECT_EQ(a.hapticImpulses, b.hapticImpulses);
    EXPECT_EQ(a.logWarnings, b.logWarnings);
    EXPECT_EQ(a.logErrors, b.logErrors);
    EXPECT_EQ(a.finalPosition, b.finalPosition);
    // The strictest comparison: one differing digit in the trace changes the hash, even where the
    // totals above agree.
    EXPECT_EQ(a.traceSha256, b.traceSha256);
    // The avatar was worn: the importer said what it measured.
    EXPECT_NE(ReadFile(avatarRun.Path() / "events.jsonl")
                  .find("measured its eyes 1.600 m above its soles"),
              std::string::npos);
}

TEST(AvatarRun, AnAvatarThatCannotBeWornStopsTheRunBeforeAnyOutput) {
    TemporaryFolder folder;
    sim::RunOptions options;
    options.outputFolder = folder.Path() / "out";
    options.avatarFile = AvatarPath("tovra-avatar-incomplete.glb");
    const sim::RunResult result = sim::Runner(Defaults()).Run(Tour(), options);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].file, options.avatarFile);
    // rfind from position 0 can match only at the start, so this asks for a prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(result.errors[0].message.rfind("is not a humanoid this player can wear", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(options.outputFolder));
}

}  // namespace
