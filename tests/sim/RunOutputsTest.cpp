// What runs leave in their output folder when two share it, when the commit fails, when the
// disk fills up and when a run is killed: the exit status and message the user sees, and the
// files on disk.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "SimFixture.h"
#include "sim/Commands.h"
#include "sim/Runner.h"
#include "sim/Sha256.h"
#include "tovra/platform/engine/Scene.h"

namespace {

namespace fs = std::filesystem;
using simtest::ReadFile;
using simtest::TemporaryFolder;

// A scene file and a recording file for the walker world, and the run command over them.
class RunOutputs : public ::testing::Test {
protected:
    // The output folder is left for the run itself to create, and the inputs sit in a folder of
    // their own, so a listing of the output folder shows what runs left there and nothing else.
    RunOutputs() {
        fs::create_directories(inputs.Path());
        std::ofstream(inputs.Path() / "walker.json") << "walker";
        std::ofstream(inputs.Path() / "walk.json") << simtest::WalkerRecording(4);
        options.scene = (inputs.Path() / "walker.json").string();
        options.input = (inputs.Path() / "walk.json").string();
        options.out = folder.Path().string();
        options.quiet = true;
    }

    // Runs the command inside the test process and returns its exit status. Everything it wrote to
    // the error stream replaces the content of `message`, so tests can compare the whole text and
    // would notice an extra line. The parameter hides the fixture's `bindings` on purpose: each
    // call says which bindings it runs with.
    int Run(const sim::Bindings& bindings, std::string* message = nullptr) {
        std::ostringstream out, err;
        const int status = sim::Commands(bindings).Run(options, out, err);
        if (message != nullptr) {
            *message = err.str();
        }
        return status;
    }

    // A snapshot to compare with a later one: an added, missing or changed file makes the two maps
    // differ. Hidden names count too, which is how leftovers of a run are noticed. A folder is
    // entered as "(folder)", whatever it holds.
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const std::string& name : folder.Listing()) {
            contents[name] = fs::is_regular_file(folder.Path() / name)
                                 ? ReadFile(folder.Path() / name)
                                 : std::string("(folder)");
        }
        return contents;
    }

    // Sorted so that it can be compared directly with a folder listing.
    static std::vector<std::string> OutputNames() {
        std::vector<std::string> names = sim::OutputFileNames();
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder inputs;
    TemporaryFolder folder;
    sim::RunCommandOptions options;
    sim::Bindings bindings = simtest::WalkerBindings();
};

// Calls `act` once, at the first frame a run samples its trace, with the run's scene.
class ActingTraceSource : public sim::TraceSource {
public:
    // `inner` does the real sampling and may be null, in which case the sample is left as it came.
    ActingTraceSource(std::unique_ptr<sim::TraceSource> inner, std::function<void()> act)
        : inner_(std::move(inner)), act_(std::move(act)) {}
    void Sample(engine::Scene& scene, float delta, sim::TraceSample& sample) override {
        if (act_) {
            // The member is emptied before the call, so the action cannot run a second time even
            // if it throws. The function taken out lives until the call returns.
            std::exchange(act_, nullptr)();
        }
        if (inner_) {
            inner_->Sample(scene, delta, sample);
        }
    }

private:
    std::unique_ptr<sim::TraceSource> inner_;
    std::function<void()> act_;
};

// Works on its own copy of the bindings and leaves the caller's as they were. The action is copied
// into a new trace source each time a scene is bound, so every run with the result performs it
// once.
sim::Bindings ActingDuringTheRun(sim::Bindings bindings, std::function<void()> act) {
    const auto bind = bindings.bindScene;
    bindings.bindScene = [bind, act, paths = bindings.tracePaths](sim::RunContext& context) {
        // The original binding goes first, so that the paths are resolved in a scene that is
        // already bound and the trace source set below is not replaced by it.
        bind(context);
        // Samples the same paths as the given bindings name, because the source set below takes
        // the place of any other and the trace should still hold the walker's values.
        auto byPath = std::make_unique<sim::PathTraceSource>(paths);
        std::vector<std::string> missing;
        byPath->Resolve(context.scene, missing);
        context.traceSource = std::make_unique<ActingTraceSource>(std::move(byPath), act);
    };
    return bindings;
}

// Counts line ends, so the header is included and a last line counts only if it is terminated.
std::size_t Rows(const std::string& csv) {
    return static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
}

TEST_F(RunOutputs, ASecondRunIntoAFolderInUseIsRefusedAndTheFirstKeepsItsOwnRows) {
    std::string secondMessage;
    // Starts at a value no check accepts, so the test fails if the second run never takes place.
    int secondStatus = -1;
    const sim::Bindings plain = bindings;
    // The second run happens inside the first one's first sampled frame, in the same process and
    // thread. The folder must therefore be refused to another run of the same process, and without
    // waiting, since the first cannot go on until the second returns.
    const sim::Bindings first =
        ActingDuringTheRun(bindings, [&] { secondStatus = Run(plain, &secondMessage); });
    std::string firstMessage;
    EXPECT_EQ(Run(first, &firstMessage), 0) << firstMessage;

    EXPECT_EQ(secondStatus, 1);
    EXPECT_EQ(secondMessage, "tovra-sim: the output folder " + folder.Path().string() +
                                 " is in use by another run; wait for it to end or choose "
                                 "another folder\n");
    // The first run's trace is its own: the row count and hash its summary gives.
    EXPECT_EQ(folder.Listing(), OutputNames());
    const std::string trace = ReadFile(folder.Path() / "trace.csv");
    const std::string summary = ReadFile(folder.Path() / "summary.json");
    EXPECT_EQ(Rows(trace), 361u);  // the header and 4 s at 90 Hz
    EXPECT_NE(summary.find("\"frames\": 360"), std::string::npos) << summary;
    EXPECT_NE(summary.find(sim::Sha256::Of(trace)), std::string::npos);
}

TEST_F(RunOutputs, AFailedCommitLeavesThePreviousRunWhole) {
    struct Case {
        const char* what;
        // Chooses when the folder appears: before the run starts, or at its first sampled frame,
        // when a check made at the start has already passed. The two are reported with different
        // messages.
        bool folderBeforeTheRun;
        std::string message;
    };
    const std::string inPlace = (folder.Path() / "profile.png").string();
    const Case cases[] = {
        {"a folder where an output goes, before the run", true,
         "tovra-sim: cannot write " + inPlace + ": a folder stands in its place\n"},
        {"a folder put there while the run writes", false,
         "tovra-sim: cannot write " + inPlace +
             ": is a directory; the previous outputs were left as they were\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Clears the folder the earlier case left in place of profile.png, so the first run of
        // each case succeeds.
        fs::remove_all(folder.Path());
        ASSERT_EQ(Run(bindings), 0);
        const auto putFolder = [&] {
            fs::remove(folder.Path() / "profile.png");
            // The inner folder keeps profile.png from being empty, so a plain remove cannot clear
            // it out of the way.
            fs::create_directories(folder.Path() / "profile.png" / "inside");
        };
        if (test.folderBeforeTheRun) {
            putFolder();
        }
        std::map<std::string, std::string> before = Contents();
        if (!test.folderBeforeTheRun) {
            // A longer run, so every file it writes differs from the previous run's.
            std::ofstream(*options.input) << simtest::WalkerRecording(5);
            before = Contents();
            // The action itself swaps this one entry during the run, so the expected state is the
            // previous run's with only that changed.
            before["profile.png"] = "(folder)";
        }
        std::string message;
        EXPECT_EQ(Run(test.folderBeforeTheRun ? bindings : ActingDuringTheRun(bindings, putFolder),
                      &message),
                  1);
        EXPECT_EQ(message, test.message);
        EXPECT_EQ(Contents(), before);
        // Puts the 4 s recording back for the next case.
        std::ofstream(*options.input) << simtest::WalkerRecording(4);
    }
}

TEST_F(RunOutputs, AFullDiskIsNamedAndThePreviousRunStays) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    ASSERT_EQ(Run(bindings), 0);
    const std::map<std::string, std::string> before = Contents();
    // The summary is written last; its file in the run's hidden folder is made to lead to a
    // device whose every write fails as a full disk does.
    const sim::Bindings filling = ActingDuringTheRun(bindings, [&] {
        // By the first sampled frame the run's hidden folder exists and its summary does not. The
        // folder is found by its leading dot because its name carries a process id.
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            if (entry.is_directory() && entry.path().filename().string()[0] == '.') {
                fs::create_symlink("/dev/full", entry.path() / "summary.json");
            }
        }
    });
    std::string message;
    EXPECT_EQ(Run(filling, &message), 1);
    // The message names the file the user asked for, not the one in the hidden folder.
    EXPECT_EQ(message, "tovra-sim: cannot write " + (folder.Path() / "summary.json").string() +
                           ": no space left on device\n");
    // Equal snapshots also mean that the hidden folder is gone.
    EXPECT_EQ(Contents(), before);
}

TEST_F(RunOutputs, AKilledRunLeavesOnlyHiddenFilesAndTheNextRunClearsThem) {
    ASSERT_EQ(Run(bindings), 0);
    const std::map<std::string, std::string> before = Contents();
    // The child gets copies of the fixture's objects but works on the same folders on disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed part way: no destructor, no commit.
        Run(ActingDuringTheRun(bindings, [] { ::_exit(9); }));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);

    std::vector<std::string> hidden;
    for (const auto& [name, contents] : Contents()) {
        if (before.count(name) == 0) {
            hidden.push_back(name);
        } else {
            EXPECT_EQ(contents, before.at(name)) << name;
        }
    }
    // All that a killed run leaves is under one hidden entry, named after the process that made
    // it.
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0], ".tovra-run-" + std::to_string(child) + "-0.partial");
    // And what an earlier version left when it was killed.
    std::ofstream(folder.Path() / ".trace.csv.partial") << "time,frame\n0.1,1\n";

    std::string message;
    // Success here also shows that a dead run does not keep the folder in use.
    EXPECT_EQ(Run(bindings, &message), 0) << message;
    EXPECT_EQ(folder.Listing(), OutputNames());
}

// Stands in for a scene whose state stops being finite part way through a run.
class BreakingTraceSource : public sim::TraceSource {
public:
    explicit BreakingTraceSource(int frame) : frame_(frame) {}
    void Sample(engine::Scene&, float, sim::TraceSample& sample) override {
        // Frames count from 1, so with 100 the first 99 samples are finite and the 100th and later
        // ones are not. At 90 Hz that is 100 / 90 = 1.1111112 s, the time in the expected message.
        sample.rootPosition.y = ++frames_ >= frame_ ? NAN : 0.0f;
    }

private:
    int frame_;
    int frames_ = 0;
};

TEST_F(RunOutputs, ARunWhoseStateTurnsNonFiniteStopsAndKeepsThePreviousOutputs) {
    ASSERT_EQ(Run(bindings), 0);
    const std::map<std::string, std::string> before = Contents();
    sim::Bindings breaking = bindings;
    breaking.bindScene = [bind = bindings.bindScene](sim::RunContext& context) {
        bind(context);
        // Set after the original binding, so that this source is the one the run samples.
        context.traceSource = std::make_unique<BreakingTraceSource>(100);
    };
    std::string message;
    EXPECT_EQ(Run(breaking, &message), 1);
    EXPECT_EQ(message,
              "tovra-sim: the run stopped at frame 100 (1.1111112 s): the player's root position "
              "is not finite\n");
    EXPECT_EQ(Contents(), before);
}

}  // namespace
