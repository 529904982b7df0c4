// Hostile and careless input files as `tovra-sim check` and `run` answer them: the exit
// status, every line printed, and what is left on disk.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "SimFixture.h"
#include "sim/Commands.h"
#include "sim/EmbeddedDefault.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/TeleportationProvider.h"

#include <nlohmann/json.hpp>

namespace {

using simtest::TemporaryFolder;

// Writes faulty scenes and recordings to a temporary folder, puts them through sim::Commands
// in-process and compares the exit status and the printed text. WriteInto makes the file, and
// Check runs the command with string streams in place of the console. The tests of the run command
// also look at the output folder, where Warnings pulls the log out of events.jsonl. The set-up
// tests start from objects in memory instead: CarelessPlayground breaks a loaded scene and writes
// it out again, and the last test asks freshly made types what they lack.
std::string Repeat(std::string_view text, std::size_t count) {
    std::string repeated;
    repeated.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

// Makes the folder first, since an ofstream does not create missing directories. Binary mode keeps
// the bytes as given, which matters because the tests expect exact lines and columns. The stream
// is a temporary that closes at the end of its statement, so the file is complete when its path is
// returned.
std::string WriteInto(const TemporaryFolder& folder, const std::string& name,
                      const std::string& text) {
    std::filesystem::create_directories(folder.Path());
    const std::filesystem::path path = folder.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// What one call of the check command gave back: 0 for a file it accepts, 1 for one it refuses,
// with the two output streams kept apart.
struct CheckOutcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the check on a single file without asking for strictness, and copies the streams out after
// the command has returned.
CheckOutcome Check(const std::string& path) {
    std::ostringstream out, err;
    CheckOutcome outcome;
    outcome.status = sim::Commands(simtest::RealBindings()).Check({path}, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// A value nested 100,000 levels deep after `prefix` (which leaves the parser `depth` levels
// in): the first bracket past the limit is reported with the pointer of the value it opens.
struct DeepFile {
    std::string text;
    // Begins at ":1:", without the file's path, because the temporary folder is not known when the
    // cases are built; the tests put the path in front.
    std::string expected;
};

// Works out the place of the refusal by arithmetic. With depth 4, the 1021st bracket opens level
// 1025, one past the limit of 1024. It has 1020 openings before it, so its column is the prefix
// length + 1020 times the length of `open` + 1, and its pointer carries 1020 tokens, one for each
// level it sits inside the first value.
DeepFile NestedAfter(const std::string& prefix, std::size_t depth, const std::string& pointer,
                     std::string_view open, std::string_view close, std::string_view token,
                     const std::string& suffix) {
    constexpr std::size_t kLevels = 100000;
    constexpr std::size_t kLimit = 1024;
    const std::size_t opened = kLimit + 1 - depth;  // the bracket that goes one level too deep
    DeepFile file;
    file.text = prefix + Repeat(open, kLevels) + Repeat(close, kLevels) + suffix;
    file.expected = ":1:" + std::to_string(prefix.size() + (opened - 1) * open.size() + 1) + ": " +
                    pointer + Repeat(token, opened - 1) + ": nested deeper than " +
                    std::to_string(kLimit) + " levels\n";
    return file;
}

// The three prefixes open 4, 3 and 5 levels themselves, which shifts the bracket that is refused:
// the 1021st, the 1022nd and the 1020th. The second case repeats an object opening of six
// characters, so it also shows that the column counts characters and not levels. The innermost
// object there has no value, but the limit is met long before the parser could get to it.
TEST(BadInput, DeepNestingIsRefusedAtItsPlaceInsteadOfRunningOutOfStack) {
    const DeepFile cases[] = {
        NestedAfter(R"({"duration": 5, "actions": [{"time": 1, "action": "setUnit", )"
                    R"("object": "Player", "slot": "driver", "unit": {"type": "UnitPlayerIdle", )"
                    R"("a": )",
                    4, "/actions/0/unit/a", "[", "]", "/0", "}}]}"),
        NestedAfter(R"({"duration": 5, "actions": [{"time": 1, "action": "configureUnit", )"
                    R"("object": "Player", "slot": "driver", "settings": )",
                    3, "/actions/0/settings", R"({"a": )", "}", "/a", "}]}"),
        NestedAfter(R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "m": )", 5,
                    "/objects/0/components/0/m", "[", "]", "/0", "}]}]}"),
    };
    for (const DeepFile& file : cases) {
        // A case's text is hundreds of thousands of characters long; the first 60 are enough to
        // tell the cases apart.
        SCOPED_TRACE(file.text.substr(0, 60));
        TemporaryFolder folder;
        const std::string path = WriteInto(folder, "f.json", file.text);
        const CheckOutcome checked = Check(path);
        EXPECT_EQ(checked.status, 1);
        EXPECT_EQ(checked.out, "");
        EXPECT_EQ(checked.err, path + file.expected);
    }

    // A run with such a recording stops before anything is made.
    TemporaryFolder folder;
    // The run command has to give the same message as the check for the same file, followed by its
    // own line that nothing was run.
    sim::RunCommandOptions options;
    options.input = WriteInto(folder, "f.json", cases[0].text);
    options.out = (folder.Path() / "out").string();
    std::ostringstream out, err;
    EXPECT_EQ(sim::Commands(simtest::RealBindings()).Run(options, out, err), 1);
    EXPECT_EQ(err.str(), *options.input + cases[0].expected +
                             "tovra-sim: nothing was run; no output was written\n");
    EXPECT_FALSE(std::filesystem::exists(options.out));
}

// One small file with one fault. The error text leaves out the path and the closing line break,
// which the test adds around it.
struct TextCase {
    const char* what;
    const char* text;
    // After the file's path.
    const char* error;
};

// For a duplicate key the place is that of the second key, and the message names the first. For a
// number it is where the number starts: in {"duration": 1e400} the key takes columns 2 to 11, then
// come the colon and a space, so the number is at column 14. The literals 1e400, -1e999 and 2E+400
// are beyond a double as well as a float.
TEST(BadInput, DuplicateKeysAndNumbersOutOfRangeAreRefusedWithLineColumnAndPointer) {
    const TextCase cases[] = {
        {"a recording's key twice", "{\"duration\": 5,\n \"duration\": 6}",
         ":2:2: /duration: duplicate key \"duration\"; the object has it already at line 1, "
         "column 2"},
        {"a pose key's time twice",
         R"({"duration": 5, "devices": {"head": {"poses": [)"
         R"({"time": 1, "position": [0, 0, 0], "rotation": [0, 0, 0], "time": 2}]}}})",
         ":1:106: /devices/head/poses/0/time: duplicate key \"time\"; the object has it already "
         "at line 1, column 49"},
        {"a scene's key twice", R"({"objects": [], "objects": []})",
         ":1:17: /objects: duplicate key \"objects\"; the object has it already at line 1, "
         "column 2"},
        {"a duration beyond any number", R"({"duration": 1e400})",
         ":1:14: /duration: number out of range: 1e400"},
        {"a position beyond any number",
         R"({"duration": 5, "devices": {"head": {"poses": [)"
         R"({"time": 0, "position": [0, -1e999, 0], "rotation": [0, 0, 0]}]}}})",
         ":1:76: /devices/head/poses/0/position/1: number out of range: -1e999"},
        {"a scene's layer beyond any number", R"({"objects": [{"name": "A", "layer": 2E+400}]})",
         ":1:37: /objects/0/layer: number out of range: 2E+400"},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryFolder folder;
        const std::string path = WriteInto(folder, "f.json", test.text);
        const CheckOutcome checked = Check(path);
        EXPECT_EQ(checked.status, 1);
        EXPECT_EQ(checked.out, "");
        EXPECT_EQ(checked.err, path + test.error + "\n");
    }
}

// What a run writes to its log, one text a line.
std::vector<std::string> Warnings(const std::filesystem::path& events) {
    // Gathers the texts of warnings and errors alike, in the order they were logged, by parsing
    // the file one line at a time.
    std::vector<std::string> warnings;
    std::istringstream lines(simtest::ReadFile(events));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // The order of the two conditions matters: at() throws on a missing key, and events of
        // other kinds, such as haptic ones, carry no level. The && looks for the level only once
        // the event is known to be a log entry.
        if (event.at("event").get<std::string>() == "log" &&
            event.at("level").get<std::string>() != "info") {
            warnings.push_back(event.at("text").get<std::string>());
        }
    }
    return warnings;
}

// A recording that parses but drives the simulation out of the float range. It has one of two
// expected outcomes, and `failure` decides which one is checked.
struct NonFiniteCase {
    const char* what;
    const char* recording;
    // Exit 0 with these warnings and errors in the log, or exit 1 with this message.
    std::vector<std::string> warnings;
    // Empty means that the run is expected to finish; then `warnings` is compared instead.
    std::string failure;
};

// The numbers are finite on their own and overflow in arithmetic: from 3e38 to -3e38 is a
// difference of 6e38, while a float ends near 3.4e38. Three cases keep running with the bad value
// refused and logged. In the last, the body's own state overflows, which stops the run at frame
// 181, and 181 / 90 gives the 2.011111 s in the message.
TEST(BadInput, ValuesThatAreNotFiniteNeverReachTheBodyAndAreLoggedOnce) {
    const NonFiniteCase cases[] = {
        {"head keys at the edge of the float range, whose difference overflows",
         R"({"duration": 5, "devices": {"head": {"poses": [
              {"time": 0, "position": [3e38, 0, 0], "rotation": [0, 0, 0]},
              {"time": 5, "position": [-3e38, 0, 0], "rotation": [0, 0, 0]}]}}})",
         {"Transform of 'Player/Mannequin/Model/Hips/Spine/Chest/UpperChest/Neck/Head' refused "
          "a position that is not finite, (nan, nan, nan), at 3.488889 s; it keeps its last "
          "pose"},
         ""},
        {"a motion gravity and jump whose forces overflow",
         R"({"duration": 3, "devices": {"head": {}, "right": {"inputs": {"primaryButton": [
              {"time": 1, "value": true}, {"time": 1.2, "value": false}]}}},
            "actions": [{"time": 0.5, "action": "configureUnit", "object": "Player",
              "slot": "motion",
              "settings": {"m_Jump": {"m_JumpForce": 1e30}, "m_GravityUpwards": -3.4e38}}]})",
         {"Rigidbody on 'Player' ignored a force that is not finite at 0.5 s",
          "Transform of 'Player/Mannequin/Model/Hips/Spine/Chest/UpperChest/Neck/Head' refused "
          "a position that is not finite, (nan, nan, nan), at 2.0111113 s; it keeps its last "
          "pose"},
         ""},
        {"a recorded setting that is not a finite number",
         R"({"duration": 1, "actions": [{"time": 0.5, "action": "configureUnit",
              "object": "Player", "slot": "motion", "settings": {"m_GravityDownwards": "NaN"}}]})",
         {"Recording action /actions/0 (configureUnit) not applied: /settings/m_GravityDownwards: "
          "expected a finite number, got \"NaN\""},
         ""},
        {"a jump whose body's state overflows in the physics step",
         R"({"duration": 3, "devices": {"head": {}, "right": {"inputs": {"primaryButton": [
              {"time": 1, "value": true}, {"time": 1.2, "value": false}]}}},
            "actions": [{"time": 0.5, "action": "configureUnit", "object": "Player",
              "slot": "motion", "settings": {"m_Jump": {"m_JumpForce": 3.4e38}}}]})",
         {},
         "tovra-sim: the run stopped at frame 181 (2.011111 s): Rigidbody on 'Player' at "
         "2.0111113 s turned non-finite in a physics step\n"},
    };
    for (const NonFiniteCase& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryFolder folder;
        sim::RunCommandOptions options;
        options.input = WriteInto(folder, "r.json", test.recording);
        options.out = (folder.Path() / "out").string();
        options.quiet = true;
        std::ostringstream out, err;
        const int status = sim::Commands(simtest::RealBindings()).Run(options, out, err);
        // A run that stops has to leave no output folder behind, so there are no files to read and
        // the case ends here.
        if (!test.failure.empty()) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(err.str(), test.failure);
            EXPECT_FALSE(std::filesystem::exists(options.out));
            continue;
        }
        EXPECT_EQ(status, 0) << err.str();
        // A refused value must not surface in the results either, so the written files are
        // searched as text for traces of a number that is not finite.
        for (const char* name : {"trace.csv", "summary.json", "map.svg", "profile.svg"}) {
            const std::string text = simtest::ReadFile(folder.Path() / "out" / name);
            EXPECT_EQ(text.find("nan"), std::string::npos) << name;
            // The first letter picks trace.csv and summary.json; the two SVG drawings are searched
            // for "nan" alone. "null" is looked for because JSON has no way to write a non-finite
            // number, and libraries such as nlohmann/json put null in its place.
            if (name[0] == 't' || name[0] == 's') {
                EXPECT_EQ(text.find("inf"), std::string::npos) << name;
                EXPECT_EQ(text.find("null"), std::string::npos) << name;
            }
        }
        // Compares the whole list, so a warning repeated in later frames would fail as surely as a
        // missing one.
        EXPECT_EQ(Warnings(folder.Path() / "out" / "events.jsonl"), test.warnings);
    }
}

// The playground with the mistakes a scene author makes: the driver's body collider, the rig's
// head and left hand left empty, and no teleportation provider for the teleport pad.
std::string CarelessPlayground() {
    // The faults are made on live objects and then written back to text, so the result stays a
    // well-formed scene that loads. EXPECT is used throughout because an ASSERT returns without a
    // value and does not compile in a function that returns one.
    const sim::Bindings& bindings = simtest::RealBindings();
    engine::Scene scene;
    engine::LogCapture quiet;
    EXPECT_TRUE(
        bindings.loadScene(sim::EmbeddedDefault::PlaygroundScene(), "playground.json", scene)
            .empty());
    engine::GameObject* player = scene.Find("Player");
    // The cast to a reference throws std::bad_cast if the playground's driver is of another type,
    // so the test cannot go on with the collider still set.
    dynamic_cast<tovra::UnitDriverRigidbodyXR&>(
        *player->GetComponent<characters::Character>()->Driver())
        .bodyCollider.Reset();
    auto* rig = player->GetComponent<tovra::TovraCharacter>();
    rig->head.Reset();
    rig->leftHand.Reset();
    // Removed at once, as the scene is written out below without a step in between.
    scene.DestroyImmediate(*player->GetComponent<xr::TeleportationProvider>());
    std::string text, error;
    EXPECT_TRUE(bindings.writeScene(scene, text, error)) << error;
    return text;
}

// Both files are well formed, and what is wrong with them shows up as warnings. The same pair is
// checked twice: without strictness the warnings leave the status at 0, with it they turn both
// files invalid.
TEST(BadInput, CheckWarnsOfWhatARunWouldLogAboutTheSetUpAndStrictFailsOnIt) {
    TemporaryFolder folder;
    const std::string scene = WriteInto(folder, "scene.json", CarelessPlayground());
    // Two misspelt keys, one in a unit to be made and one in settings for the unit in place. The
    // first has a near match to suggest; the second is reported without one.
    const std::string recording = WriteInto(folder, "r.json", R"({"duration": 5, "actions": [
        {"time": 1, "action": "setUnit", "object": "Player", "slot": "facing",
         "unit": {"type": "UnitFacingXRSnapTurn", "snapAngel": 30}},
        {"time": 2, "action": "configureUnit", "object": "Player", "slot": "driver",
         "settings": {"flyin": true}}]})");
    // Four warnings from four omissions, each named by object and component. The missing head is
    // reported by the driver unit, the missing left hand by TovraCharacter.
    const std::string sceneWarnings =
        scene + ": warning: Player#XRCharacter: driver unit: Body collider required\n" + scene +
        ": warning: Player#XRCharacter: driver unit: The player rig has no head: the body cannot "
        "follow it\n" +
        scene +
        ": warning: Player#TovraCharacter: The player rig's leftHand is not set: that hand "
        "cannot interact or give haptic feedback\n" +
        scene +
        ": warning: Teleport Pad#TeleportationArea: no TeleportationProvider in the scene\n";
    const std::string recordingWarnings =
        recording +
        ": warning: /actions/0/unit/snapAngel: unknown key \"snapAngel\" for "
        "UnitFacingXRSnapTurn; did you mean \"snapAngle\"? (the action would not be applied)\n" +
        recording +
        ": warning: /actions/1/settings/flyin: unknown key \"flyin\" for any driver unit "
        "(UnitDriver) (the action would not be applied)\n";
    struct Case {
        bool strict;
        int status;
        std::string out;
        std::string err;
    };
    // The verdict changes stream with strictness. Normally it goes to the standard output, away
    // from the warnings; with strict it goes to the error stream, right after the warnings of its
    // own file, which is why the strings are interleaved there.
    const Case cases[] = {
        {false, 0, scene + ": valid, with 4 warnings\n" + recording + ": valid, with 2 warnings\n",
         sceneWarnings + recordingWarnings},
        {true, 1, "",
         sceneWarnings + scene + ": not valid with --strict: 4 warnings\n" + recordingWarnings +
             recording + ": not valid with --strict: 2 warnings\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.strict ? "strict" : "not strict");
        std::ostringstream out, err;
        EXPECT_EQ(
            sim::Commands(simtest::RealBindings()).Check({scene, recording}, test.strict, out, err),
            test.status);
        EXPECT_EQ(out.str(), test.out);
        EXPECT_EQ(err.str(), test.err);
    }
}

// Made with their defaults, each names what a scene must give it.
TEST(BadInput, ComponentsAndUnitsNameTheSetUpTheyLack) {
    struct Case {
        const char* type;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"UnitDriverRigidbodyXR", {"Body collider required"}},
        {"UnitPlayerXRStandardMovement",
         {"UnitPlayerXRStandardMovement: the scene must set directionController; the stick does "
          "not move the character"}},
        {"UnitPlayerXRFlyingMovement",
         {"UnitPlayerXRFlyingMovement: the scene must set directionController; the stick does not "
          "move the character"}},
        {"UnitPlayerXRTeleportMovement",
         {"XR Teleport Movement: teleportAimHand is not set; the stick cannot switch a hand to "
          "its teleport ray"}},
        {"UnitFacingXRSmoothTurn",
         {"UnitFacingXRSmoothTurn: the scene must set pivot; the stick does not turn the "
          "character"}},
        {"UnitFacingXRSmoothTurn6DOF",
         {"UnitFacingXRSmoothTurn6DOF: the scene must set head; the stick does not turn the "
          "character",
          "UnitFacingXRSmoothTurn6DOF: the scene must set pivot; the stick does not turn the "
          "character"}},
        {"UnitFacingXRSnapTurn",
         {"UnitFacingXRSnapTurn: the scene must set pivot; the stick does not turn the "
          "character"}},
        {"TovraInteractorManager",
         {"character is not set; focus, blur and interact reach no character"}},
        {"TovraCharacter",
         {"TovraCharacter needs a TovraIK on the same object",
          "TovraCharacter needs an XROrigin on the same object",
          "TovraCharacter needs a character with a mannequin and a bodyCollider",
          "The player rig's leftHand is not set: that hand cannot interact or give haptic "
          "feedback",
          "The player rig's rightHand is not set: that hand cannot interact or give haptic "
          "feedback"}},
        {"TeleportationProvider", {"no XR origin to move"}},
        {"TeleportationArea", {"no TeleportationProvider in the scene"}},
    };
    const scenefile::TypeRegistry& registry = scenefile::TypeRegistry::Global();
    // The returned bindings are not used. The call stands before the loop so that what making them
    // sets up is in place when the registry is asked for a type by name.
    simtest::RealBindings();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        engine::Scene scene;
        engine::LogCapture quiet;
        std::unique_ptr<engine::Reflectable> made = registry.Create(test.type);
        ASSERT_NE(made, nullptr);
        // A plain pointer that stays good whichever way ownership goes below: the object itself
        // does not move.
        engine::Reflectable* checked = made.get();
        // Components are put on an object in a scene, since some of their problems concern
        // neighbours or the scene, such as a missing TovraIK or TeleportationProvider. Units are
        // not components; they stay with `made` and are asked as they are.
        if (auto* component = dynamic_cast<engine::Component*>(made.get())) {
            // Ownership passes from `made` to the game object through a new unique_ptr of the
            // component type. Without the release both would delete it.
            made.release();
            scene.CreateObject("Rig").AddComponent(std::unique_ptr<engine::Component>(component));
        }
        engine::ConfigurationProblems problems;
        checked->DescribeConfigurationProblems(problems);
        // Order counts as well as content: TovraCharacter, for one, has to list its five problems
        // in this sequence.
        EXPECT_EQ(problems.List(), test.problems);
    }
}

}  // namespace
