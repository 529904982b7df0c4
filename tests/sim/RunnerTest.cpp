// GCC 12 reports a false out-of-bounds access inside nlohmann/json's map when it inlines the
// parsing of several documents into one function (a known false positive of -Warray-bounds).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif

#include "sim/Runner.h"

#include <fmt/format.h>

#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "tovra/platform/characters/RegisterCharacterTypes.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

#include "SimFixture.h"
#include "sim/Sha256.h"

namespace {

using simtest::ReadFile;
using simtest::TemporaryFolder;

// The runner takes the texts themselves, not paths. The two file names only need to be
// recognisable, as they are what error messages begin with. The default recording lasts 5 s, which
// is 450 frames at 90 Hz.
sim::RunInputs WalkerInputs(std::string recording = simtest::WalkerRecording()) {
    return sim::RunInputs{"walker", "walker.json", std::move(recording), "walk.json"};
}

// Runs with 90 Hz and seed 1 unless told otherwise. The folder is not created here, so whether it
// exists afterwards is the run's doing.
sim::RunResult RunInto(const TemporaryFolder& folder, const sim::Bindings& bindings,
                       const sim::RunInputs& inputs, double rate = 90, std::uint32_t seed = 1) {
    sim::RunOptions options;
    options.outputFolder = folder.Path();
    options.rate = rate;
    options.seed = seed;
    return sim::Runner(bindings).Run(inputs, options);
}

// Comparing a json with a literal directly trips a false GCC bounds warning.
std::string Text(const nlohmann::json& value) {
    return value.get<std::string>();
}

// A line end at the close of the text adds no empty last entry, so a trace of 450 frames gives 451
// lines with its header.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SortedOutputNames() {
    std::vector<std::string> names = sim::OutputFileNames();
    std::sort(names.begin(), names.end());
    return names;
}

// The figure counts from the start it is given (tovra-sim gives its own), through every output.
TEST(Runner, WallSecondsCountTheWholeRunFromItsStart) {
    const sim::Bindings bindings = simtest::WalkerBindings();
    TemporaryFolder folder;
    sim::RunOptions options;
    options.outputFolder = folder.Path();
    // Moved 30 s into the past, so a run that ignored it and took its own start time would report
    // far less than 30 s.
    options.started = std::chrono::steady_clock::now() - std::chrono::seconds(30);
    const auto before = std::chrono::steady_clock::now();
    const sim::RunResult result = sim::Runner(bindings).Run(WalkerInputs(), options);
    // Measured around the call, this bounds what the run itself can add to the 30 s.
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    ASSERT_TRUE(result.ok) << result.failure;
    EXPECT_GE(result.summary.wallSeconds, 30.0);
    EXPECT_LE(result.summary.wallSeconds, 30.0 + took);
    const nlohmann::json summary = nlohmann::json::parse(ReadFile(folder.Path() / "summary.json"));
    // The file holds the figure rounded to a millionth of a second, for example 30.1234567 as
    // 30.123457, so the returned value is rounded the same way before comparing.
    EXPECT_DOUBLE_EQ(summary.at("wall_seconds").get<double>(),
                     std::round(result.summary.wallSeconds * 1e6) / 1e6);
}

TEST(Runner, RunsASceneWithARecordingAndWritesEveryOutput) {
    const sim::Bindings bindings = simtest::WalkerBindings();
    TemporaryFolder folder;
    const sim::RunResult result = RunInto(folder, bindings, WalkerInputs());
    ASSERT_TRUE(result.ok) << result.failure
                           << (result.errors.empty() ? "" : result.errors[0].ToString());
    EXPECT_EQ(folder.Listing(), SortedOutputNames());

    // 5 s at 90 Hz; the stick is pushed from 1 s, so the walker covers 4 m less one frame
    // (the frame at 1 s steps with the stick already forward, the first at 1 s + 1/90 moves).
    const std::vector<std::string> trace = Lines(ReadFile(folder.Path() / "trace.csv"));
    // An assertion that stops the test, because rows 1 and 450 are read below.
    ASSERT_EQ(trace.size(), 451u);
    EXPECT_EQ(trace[0].substr(0, 11), "time,frame,");
    // A row carries the time at the end of its frame: frame 1 is at 1 / 90 s, and frame 450 at
    // exactly 5 s.
    EXPECT_EQ(trace[1].substr(0, 14), "0.011111111,1,");
    EXPECT_EQ(trace[450].substr(0, 6), "5,450,");

    const nlohmann::json summary = nlohmann::json::parse(ReadFile(folder.Path() / "summary.json"));
    EXPECT_EQ(summary["frames"].get<int>(), 450);
    EXPECT_NEAR(summary["simulated_seconds"].get<double>(), 5.0, 1e-6);
    EXPECT_EQ(summary["jumps"].get<int>(), 1);
    EXPECT_EQ(summary["teleports"].get<int>(), 1);
    // The teleport's 5 m do not count as distance walked.
    EXPECT_NEAR(summary["distance_m"].get<double>(), 4.0, 0.02);
    EXPECT_NEAR(summary["max_horizontal_speed_mps"].get<double>(), 1.0, 1e-3);
    // The 5 m along x come from the teleport alone; the walk is along z.
    EXPECT_NEAR(summary["final_position"][0].get<double>(), 5.0, 1e-4);
    EXPECT_NEAR(summary["final_position"][2].get<double>(), 4.0, 0.02);
    // The hash is checked against the bytes on disk and then against the returned summary, so the
    // file, its summary and the result must all agree.
    EXPECT_EQ(Text(summary["trace_sha256"]),
              sim::Sha256::Of(ReadFile(folder.Path() / "trace.csv")));
    EXPECT_EQ(Text(summary["trace_sha256"]), result.summary.traceSha256);

    // Log lines from loading are stamped at time 0, the rest at their frame's time.
    const std::vector<std::string> events = Lines(ReadFile(folder.Path() / "events.jsonl"));
    ASSERT_GE(events.size(), 5u);
    const nlohmann::json first = nlohmann::json::parse(events[0]);
    EXPECT_EQ(Text(first["event"]), "log");
    // Reading as an integer drops any fraction, so this accepts every time from 0 up to 1 s.
    EXPECT_EQ(first["time"].get<int>(), 0);
    bool sawJump = false;
    for (const std::string& line : events) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (Text(event["event"]) == "jump") {
            sawJump = true;
            // The jump is at 2 s, and 2 x 90 = 180. The frame number is the exact check, as the
            // integer time below would also accept 2.5.
            EXPECT_EQ(event["frame"].get<int>(), 180);
            EXPECT_EQ(event["time"].get<int>(), 2);
        }
    }
    EXPECT_TRUE(sawJump);

    const std::string map = ReadFile(folder.Path() / "map.svg");
    // Searching backwards from position 0 can match only there, so this tests how the text begins.
    EXPECT_EQ(map.rfind("<?xml", 0), 0u);
    EXPECT_NE(map.find("<polygon"), std::string::npos);   // the wall
    EXPECT_NE(map.find("<polyline"), std::string::npos);  // the path
    EXPECT_NE(map.find(" m</text>"), std::string::npos);  // the scale bar
    // The PNG signature has these letters as its second to fourth bytes.
    EXPECT_EQ(ReadFile(folder.Path() / "map.png").substr(1, 3), "PNG");
    EXPECT_EQ(ReadFile(folder.Path() / "profile.png").substr(1, 3), "PNG");
}

TEST(Runner, GivesIdenticalTraceAndEventsForIdenticalInputs) {
    const sim::Bindings bindings = simtest::WalkerBindings();
    TemporaryFolder first, second, otherSeed;
    ASSERT_TRUE(RunInto(first, bindings, WalkerInputs(), 90, 7).ok);
    ASSERT_TRUE(RunInto(second, bindings, WalkerInputs(), 90, 7).ok);
    ASSERT_TRUE(RunInto(otherSeed, bindings, WalkerInputs(), 90, 8).ok);
    // The summary is not compared, because it holds the wall time, which differs from run to run.
    for (const char* name : {"trace.csv", "events.jsonl"}) {
        EXPECT_EQ(ReadFile(first.Path() / name), ReadFile(second.Path() / name)) << name;
    }
    // The seed reaches the scene: the walker's random draw is logged in the events.
    EXPECT_NE(ReadFile(first.Path() / "events.jsonl"), ReadFile(otherSeed.Path() / "events.jsonl"));
}

TEST(Runner, StepsOnePhysicsStepAFrameAtTheChosenRate) {
    sim::Bindings bindings = simtest::WalkerBindings();
    // Stays at -1 if the map geometry is never asked for, which fails the check below.
    int mostSteps = -1;
    // A copy taken before the member is replaced; calling the member from inside its replacement
    // would recurse without end.
    const auto bind = bindings.bindScene;
    simtest::Walker* walker = nullptr;
    bindings.bindScene = [&](sim::RunContext& context) {
        bind(context);
        walker = context.scene.Find("Player")->GetComponent<simtest::Walker>();
    };
    // The count is copied out here, while the run still has its scene, so the walker pointer is
    // not followed after the run returns.
    bindings.mapGeometry = [&](engine::Scene&, std::vector<sim::MapShape>&) {
        mostSteps = walker->mostFixedStepsInAFrame;
    };
    TemporaryFolder folder;
    const sim::RunResult result = RunInto(folder, bindings, WalkerInputs(), 45);
    ASSERT_TRUE(result.ok) << result.failure;
    // 5 s x 45 Hz = 225 frames.
    EXPECT_EQ(result.summary.frames, 225);
    EXPECT_EQ(mostSteps, 1);
    // 1 / 45 as a float, printed with nine significant digits.
    EXPECT_EQ(Lines(ReadFile(folder.Path() / "trace.csv"))[1].substr(0, 11), "0.022222223");
}

TEST(Runner, WritesNothingForABadSceneOrRecording) {
    const sim::Bindings bindings = simtest::WalkerBindings();
    sim::Bindings withoutLoader = bindings;
    withoutLoader.loadScene = nullptr;
    struct Case {
        const char* name;
        // A pointer, so the bindings declared above must outlive the cases.
        const sim::Bindings* bindings;
        sim::RunInputs inputs;
        // Empty when only the presence of an error matters, as for text that is not JSON, where
        // the wording is not pinned.
        std::string firstError;
    };
    const Case cases[] = {
        {"bad scene",
         &bindings,
         {"not a walker", "s.json", simtest::WalkerRecording(), "r.json"},
         "s.json: /objects/0: expected an object, got a number"},
        {"bad recording",
         &bindings,
         {"walker", "s.json", R"({"duration": -1})", "r.json"},
         "r.json: /duration: expected a duration above 0 and at most 86400 seconds, got -1"},
        {"recording not JSON", &bindings, {"walker", "s.json", "{", "r.json"}, ""},
        {"no scene loader",
         &withoutLoader,
         {"walker", "s.json", simtest::WalkerRecording(), "r.json"},
         "s.json: cannot be loaded: this build has no scene loader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const sim::RunResult result = RunInto(folder, *c.bindings, c.inputs);
        EXPECT_FALSE(result.ok);
        // Stops the test before the first error is read from an empty list.
        ASSERT_FALSE(result.errors.empty());
        if (!c.firstError.empty()) {
            EXPECT_EQ(result.errors[0].ToString(), c.firstError);
        }
        // The folder did not exist before the run, so bad inputs must not leave even an empty one
        // behind.
        EXPECT_FALSE(std::filesystem::exists(folder.Path()));
    }
}

class FailingTraceSource : public sim::TraceSource {
public:
    // Throws on the 50th call only; the other calls leave the sample as it is. The exception's
    // text must come back in the run's failure together with the frame number.
    void Sample(engine::Scene&, float, sim::TraceSample&) override {
        if (++frames == 50) {
            throw std::runtime_error("sampling broke");
        }
    }
    int frames = 0;
};

TEST(Runner, ARunThatFailsPartWayLeavesTheEarlierOutputsAsTheyWere) {
    const sim::Bindings bindings = simtest::WalkerBindings();
    TemporaryFolder folder;
    ASSERT_TRUE(RunInto(folder, bindings, WalkerInputs()).ok);
    const std::string trace = ReadFile(folder.Path() / "trace.csv");

    sim::Bindings failing = bindings;
    failing.bindScene = [&](sim::RunContext& context) {
        bindings.bindScene(context);
        context.traceSource = std::make_unique<FailingTraceSource>();
    };
    // 9 s instead of the default 5, so if this run's trace did reach the folder, it would not
    // match the earlier one.
    const sim::RunResult result =
        RunInto(folder, failing, WalkerInputs(simtest::WalkerRecording(9)));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, "the run stopped at frame 50: sampling broke");
    // No partial file may remain either, as the listing must hold the output names and nothing
    // more.
    EXPECT_EQ(folder.Listing(), SortedOutputNames());
    EXPECT_EQ(ReadFile(folder.Path() / "trace.csv"), trace);
}

TEST(Runner, AppliesRecordedActionsAtTheirTime) {
    const sim::Bindings bindings = simtest::WalkerBindings();
    // The loader checks a unit against its slot once the slot's base is registered, which other
    // tests of this program do: registered here too, the test sees the same registry in any
    // order.
    characters::RegisterCharacterTypes(scenefile::TypeRegistry::Global());
    // The stick is forward from time 0. The first action raises the speed at 1 s; the other two,
    // both at 1.5 s, cannot be applied, one for an object that is not in the scene and one for a
    // unit switch these bindings do not offer.
    const std::string recording = R"({
        "duration": 2,
        "devices": {"left": {"inputs": {"primary2DAxis": [{"time": 0, "value": [0, 1]}]}}},
        "actions": [
            {"time": 1, "action": "invoke", "object": "Player", "component": "SimTestWalker",
             "operation": "Boost", "argument": "3"},
            {"time": 1.5, "action": "invoke", "object": "Nobody", "component": "SimTestWalker",
             "operation": "Boost", "argument": "3"},
            {"time": 1.5, "action": "setUnit", "object": "Player", "slot": "player",
             "unit": {"type": "UnitPlayerIdle"}}
        ]
    })";
    TemporaryFolder folder;
    const sim::RunResult result = RunInto(folder, bindings, WalkerInputs(recording));
    ASSERT_TRUE(result.ok) << result.failure
                           << (result.errors.empty() ? "" : result.errors[0].ToString());
    // One second at 1 m/s, one at 3 m/s.
    EXPECT_NEAR(result.summary.finalPosition.z, 4.0f, 0.05f);
    // One warning for each action that could not be applied. Neither of them fails the run.
    EXPECT_EQ(result.summary.logWarnings, 2);

    std::vector<std::string> actions;
    for (const std::string& line : Lines(ReadFile(folder.Path() / "events.jsonl"))) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // Both kinds go into one list in file order, so the check below also covers how log lines
        // and action events follow each other.
        if (Text(event["event"]) == "action" || Text(event["event"]) == "log") {
            actions.push_back(
                fmt::format("{} {}", event["time"].dump(),
                            Text(event[event.contains("detail") ? "detail" : "text"])));
        }
    }
    // Only the beginning is compared, since the number drawn depends on the seed.
    EXPECT_EQ(actions[0].substr(0, 13), "0 Walker drew");
    // Everything after the first entry must match to the end, so an extra log line fails the test
    // too. Each action accounts for two entries, whether or not it was applied.
    EXPECT_EQ(std::vector<std::string>(actions.begin() + 1, actions.end()),
              (std::vector<std::string>{
                  "1 Boost to 3",
                  "1 SimTestWalker.Boost",
                  "1.5 Recording action /actions/1 (invoke) not applied: no object \"Nobody\" in "
                  "the scene",
                  "1.5 no object \"Nobody\" in the scene",
                  "1.5 Recording action /actions/2 (setUnit) not applied: switching units is not "
                  "available in this build",
                  "1.5 switching units is not available in this build",
              }));
}

}  // namespace
