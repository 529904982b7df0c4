// The simulator over the real layers: the embedded default, the XR devices, the collider map
// and the commands on scene files.

// GCC 12 reports a false out-of-bounds access inside nlohmann/json's map when it inlines the
// parsing of several documents into one function (a known false positive of -Warray-bounds).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "SimFixture.h"
#include "sim/Bindings.h"
#include "sim/ColliderMap.h"
#include "sim/Commands.h"
#include "sim/EmbeddedDefault.h"
#include "sim/EventLog.h"
#include "sim/FloatText.h"
#include "sim/JsonComments.h"
#include "sim/OutputFile.h"
#include "sim/PlayerProbe.h"
#include "sim/Runner.h"
#include "sim/XRDeviceDriver.h"
#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/characters/Interactive.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/physics/SphereCollider.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace {

using simtest::Column;
using simtest::ReadFile;
using simtest::TemporaryFolder;

// Runs the simulator's parts over the real bindings and checks them by their results. Runner tests
// pass scene and recording as text, then read trace.csv and events.jsonl back from a temporary
// folder. Command tests call sim::Commands with string streams and compare status, messages and
// the files written. The remaining tests drive one part directly against an engine::Scene: the
// device driver, the player probe, the fault check and the collider map. Timed checks rest on 90
// frames a second, which turns a time in seconds into a trace row.
const sim::Bindings& Defaults() {
    return simtest::RealBindings();
}

// Filled by position: scene text, scene name, recording text, recording name. The names serve as
// labels in messages, such as the "tour.json:" expected further down.
sim::RunInputs EmbeddedInputs() {
    return sim::RunInputs{std::string(sim::EmbeddedDefault::PlaygroundScene()), "playground.json",
                          std::string(sim::EmbeddedDefault::TourRecording()), "tour.json"};
}

// Runs the tour twice into separate folders and wants identical results, then reads the movement
// from the first run's trace. A change to physics, units or the recording can fail here, so the
// checks below name the moment of the tour they look at.
TEST(EmbeddedDefault, RunsCleanlyAndTheSameTwice) {
    TemporaryFolder first, second;
    sim::RunOptions options;
    options.outputFolder = first.Path();
    const sim::RunResult a = sim::Runner(Defaults()).Run(EmbeddedInputs(), options);
    // The message is put together only when the assertion fails, so errors[0] is not touched while
    // the list is empty.
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].ToString();
    ASSERT_TRUE(a.ok) << a.failure;
    options.outputFolder = second.Path();
    const sim::RunResult b = sim::Runner(Defaults()).Run(EmbeddedInputs(), options);
    ASSERT_TRUE(b.ok) << b.failure;

    // One minute at 90 frames a second: 60 x 90 = 5400.
    EXPECT_EQ(a.summary.frames, 5400);
    EXPECT_EQ(a.summary.traceSha256, b.summary.traceSha256);
    // The hash above speaks for the trace; the events are a separate file and are compared byte
    // for byte.
    EXPECT_EQ(ReadFile(first.Path() / "events.jsonl"), ReadFile(second.Path() / "events.jsonl"));
    EXPECT_EQ(a.summary.logErrors, 0);
    EXPECT_EQ(a.summary.logWarnings, 0);

    // How the tour moves, from its trace.
    const std::string trace = ReadFile(first.Path() / "trace.csv");
    const std::vector<std::string> head = Column(trace, "head_y");
    const std::vector<std::string> feet = Column(trace, "feet_y");
    const std::vector<std::string> vx = Column(trace, "velocity_x");
    const std::vector<std::string> vy = Column(trace, "velocity_y");
    const std::vector<std::string> vz = Column(trace, "velocity_z");
    ASSERT_EQ(head.size(), 5400u);
    // Turns seconds into a row by cutting off the fraction: 22 s gives row 1980. Times must stay
    // below 60 s, because 60 x 90 = 5400 is one past the last row.
    auto row = [](float seconds) { return static_cast<std::size_t>(seconds * 90.0f); };
    auto at = [&](const std::vector<std::string>& column, float seconds) {
        return std::stof(column[row(seconds)]);
    };
    // The greatest value between two times, both ends included. It starts from the first row in
    // the range instead of zero, so that a column of negative values would also give a right
    // answer.
    auto highest = [&](const std::vector<std::string>& column, float from, float to) {
        float value = at(column, from);
        for (std::size_t i = row(from); i <= row(to); ++i) {
            value = std::max(value, std::stof(column[i]));
        }
        return value;
    };
    // Speed over the ground from the x and z parts; y is left out so that jumping or flying does
    // not count as walking.
    auto walking = [&](float seconds) { return std::hypot(at(vx, seconds), at(vz, seconds)); };
    // The crouch (head device 0.6 m down from 21.2 s to 22.5 s) takes the head down as far.
    EXPECT_NEAR(at(head, 20) - at(head, 22), 0.6f, 0.01f);
    // The jump at 13.5 s rises as high as its force throws it.
    EXPECT_NEAR(highest(feet, 13.5f, 14.5f) - at(feet, 13.4f), 1.274f, 0.06f);
    // Let go at 18 s, the walk is over within a second and a half.
    EXPECT_LT(walking(19.5f), 0.05f);
    // The half-second heave of the flight climbs a couple of metres and eases off.
    EXPECT_GT(highest(feet, 23.5f, 32) - at(feet, 23.5f), 1.0f);
    // The upper bound catches a flight that keeps climbing, which the lower bound alone would let
    // through.
    EXPECT_LT(highest(feet, 23.5f, 32) - at(feet, 23.5f), 3.0f);
    EXPECT_LT(std::abs(at(vy, 28)), 0.05f);
    // Half stick walks at half speed; with acceleration off the walk stops at once.
    EXPECT_NEAR(walking(52), 2.0f, 0.06f);
    // Full stick gives 4 m/s, twice the 2 m/s expected of the half stick above.
    EXPECT_NEAR(walking(55), 4.0f, 0.04f);
    // 56.05 x 90 is 5044.5, so this reads row 5044, four rows after the 56 s mark.
    EXPECT_LT(walking(56.05f), 0.01f);
    // The tour shows every capability.
    EXPECT_GE(a.summary.jumps, 1);
    EXPECT_GE(a.summary.landings, 3);  // the first step on the floor, the jump, the flight's end
    EXPECT_GE(a.summary.teleports, 1);
    EXPECT_GE(a.summary.interactEvents, 2);
    EXPECT_GE(a.summary.hapticImpulses, 1);
    EXPECT_GT(a.summary.distanceMetres, 10.0);
    // The turning units' snap steps, roll toggles and resets reach the event log.
    const std::string events = ReadFile(first.Path() / "events.jsonl");
    // Looks for the exact text of the event lines, which are written without spaces after the
    // colons.
    for (const char* kind :
         {"\"event\":\"snapStep\"", "\"event\":\"rollToggle\"", "\"event\":\"reset\""}) {
        EXPECT_NE(events.find(kind), std::string::npos) << kind;
    }
}

// Shows two times at which a bad action is caught. A unit that does not fit its slot is an error
// of the file and prevents the run; a bad value inside a fitting unit lets the run go ahead and
// marks that one action as not applied.
TEST(EmbeddedDefault, RecordedActionsSwitchUnitsOfThePlayer) {
    sim::RunInputs inputs = EmbeddedInputs();
    // A unit of the wrong kind for its slot is refused with the file, before anything runs.
    inputs.recordingText = R"({"duration": 1, "actions": [
        {"time": 0.5, "action": "setUnit", "object": "Player", "slot": "facing",
         "unit": {"type": "UnitPlayerIdle"}}]})";
    TemporaryFolder folder;
    sim::RunOptions options;
    // A folder below the temporary one that nothing here creates, so its existence tells whether
    // the run wrote anything.
    options.outputFolder = folder.Path() / "out";
    sim::RunResult result = sim::Runner(Defaults()).Run(inputs, options);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].ToString(),
              "tour.json: /actions/0/unit/type: expected a unit for the facing slot (UnitFacing), "
              "got UnitPlayerIdle");
    EXPECT_FALSE(std::filesystem::exists(options.outputFolder));

    // Both actions fall at 0.5 s and differ in m_IsControllable, false against 3. The second must
    // be refused without stopping the run or undoing the first.
    inputs.recordingText = R"({
        "duration": 1,
        "actions": [
            {"time": 0.5, "action": "setUnit", "object": "Player", "slot": "player",
             "unit": {"type": "UnitPlayerIdle", "m_IsControllable": false}},
            {"time": 0.5, "action": "setUnit", "object": "Player", "slot": "player",
             "unit": {"type": "UnitPlayerIdle", "m_IsControllable": 3}}
        ]
    })";
    result = sim::Runner(Defaults()).Run(inputs, options);
    ASSERT_TRUE(result.ok) << result.failure
                           << (result.errors.empty() ? "" : result.errors[0].ToString());
    std::vector<std::string> actions;
    std::istringstream lines(ReadFile(options.outputFolder / "events.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.at("event").get<std::string>() == "action") {
            // Folds the outcome and the detail into one string, so that the checks below see both
            // at once.
            actions.push_back(std::string(event.at("applied").get<bool>() ? "applied: " : "not: ") +
                              event.at("detail").get<std::string>());
        }
    }
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0], "applied: UnitPlayerIdle");
    // Compares the beginning alone: the refusal must point to the setting, while the wording of
    // the reason is left free.
    EXPECT_EQ(actions[1].rfind("not: /unit/m_IsControllable: ", 0), 0u) << actions[1];
}

// Good files give one "valid" line each and nothing on the error stream. Then a good file goes in
// ahead of four bad ones, to show that the check carries on after an error and reports the later
// files too.
TEST(Commands, CheckNamesEveryBadPlaceAndPassesGoodFiles) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path());
    // Writes a file and returns its full path, in the form in which the command repeats it in its
    // messages.
    auto write = [&](const std::string& name, const std::string& text) {
        std::string error;
        EXPECT_TRUE(sim::OutputFile::WriteAtomically(folder.Path() / name, text, error));
        return (folder.Path() / name).string();
    };
    const std::string goodScene =
        write("scene.json", std::string(sim::EmbeddedDefault::PlaygroundScene()));
    const std::string goodRecording =
        write("tour.json", std::string(sim::EmbeddedDefault::TourRecording()));
    // The four kinds of fault: an unknown device name, a file that is neither scene nor recording,
    // an unregistered component type and, in the list below, a path with no file behind it.
    const std::string badRecording =
        write("bad.json", R"({"duration": 5, "devices": {"hed": {}}})");
    const std::string neither = write("neither.json", R"({"speed": 1})");
    const std::string badScene = write(
        "broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nothing"}]}]})");

    const sim::Commands commands(Defaults());
    std::ostringstream out, err;
    EXPECT_EQ(commands.Check({goodScene, goodRecording}, out, err), 0);
    EXPECT_EQ(out.str(), goodScene + ": valid\n" + goodRecording + ": valid\n");
    EXPECT_EQ(err.str(), "");

    out.str("");
    // One bad file is enough for status 1, whatever the others give.
    EXPECT_EQ(commands.Check({goodRecording, badRecording, neither, badScene,
                              (folder.Path() / "missing.json").string()},
                             out, err),
              1);
    const std::string errors = err.str();
    EXPECT_NE(errors.find(badRecording + ": /devices/hed: unknown device \"hed\""),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find(neither + ": is neither a scene"), std::string::npos) << errors;
    EXPECT_NE(errors.find(badScene + ": /objects/0/components/0"), std::string::npos) << errors;
    EXPECT_NE(errors.find("missing.json: cannot be opened"), std::string::npos) << errors;
}

TEST(Commands, CatalogueListsEntriesWithDisplayNames) {
    std::ostringstream out;
    std::ostringstream err;
    // An empty list of names asks for the whole catalogue, so the entry is looked for within a
    // longer text.
    EXPECT_EQ(sim::Commands(Defaults()).Catalogue({}, false, out, err), 0);
    EXPECT_NE(out.str().find("InteractionModeXRHandRay\n  title: XR Hand Ray\n  category: XR Hand "
                             "Ray\n  description: Selects the interactive hit by raycast from XR "
                             "Hand\n"),
              std::string::npos)
        << out.str();
}

// Goes from refusals to edits: no such command, no place to write, no such object, then Clear Rig
// into a second file and Set Height in place. The steps build on one another, because the cleared
// text becomes the scene that Set Height edits.
TEST(Commands, RigCommandsEditASceneFileOrSayTheyAreMissing) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path());
    const std::filesystem::path scene = folder.Path() / "scene.json";
    const std::filesystem::path result = folder.Path() / "result.json";
    std::string error;
    ASSERT_TRUE(sim::OutputFile::WriteAtomically(
        scene, std::string(sim::EmbeddedDefault::PlaygroundScene()), error));
    // Options that would work as they stand, with the result going to a second file. The cases
    // below change one thing at a time.
    auto options = [&](const char* label, const char* object) {
        sim::RigCommandOptions made;
        made.label = label;
        made.sceneFile = scene.string();
        made.objectPath = object;
        made.writeTo = result.string();
        return made;
    };

    // Default-made bindings carry no editor commands, which stands for a build without them.
    sim::Bindings none;
    std::ostringstream out, err;
    EXPECT_EQ(sim::Commands(none).Rig(options("Clear Rig", "Player"), out, err), 1);
    EXPECT_EQ(err.str(),
              "tovra-sim: the editor command \"Clear Rig\" is not available in this build\n");

    // The result goes where the command line says, and nowhere by default.
    err.str("");
    sim::RigCommandOptions nowhere = options("Clear Rig", "Player");
    // With neither a target file nor in-place editing, the command has to refuse instead of
    // overwriting the scene by default.
    nowhere.writeTo.reset();
    EXPECT_EQ(sim::Commands(Defaults()).Rig(nowhere, out, err), sim::kExitBadCommandLine);
    EXPECT_EQ(err.str(),
              "tovra-sim: say where the edited scene goes: --write FILE, or --in-place "
              "to replace " +
                  scene.string() + "\n");

    err.str("");
    const sim::Commands commands(Defaults());
    EXPECT_EQ(commands.Rig(options("Clear Rig", "Nobody"), out, err), 1);
    EXPECT_EQ(err.str(), scene.string() + ": no object \"Nobody\"\n");
    // The refusal comes before writing, so the named result file must not have appeared.
    EXPECT_FALSE(std::filesystem::exists(result));

    err.str("");
    out.str("");
    ASSERT_EQ(commands.Rig(options("Clear Rig", "Player"), out, err), 0) << err.str();
    EXPECT_NE(out.str().find("Clear Rig on Player: wrote " + result.string()), std::string::npos);
    const std::string cleared = ReadFile(result);
    // Fewer components (the embedded scene has no layout, the result has).
    auto components = [](const std::string& text) {
        // Counts the "type" keys in the text, whatever they belong to. Length would be no measure,
        // since the result is laid out differently. Searching on from at + 1 steps past the last
        // match; searching from `at` would find the same one for ever.
        std::size_t count = 0;
        for (std::size_t at = text.find("\"type\""); at != std::string::npos;
             at = text.find("\"type\"", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_LT(components(cleared), components(ReadFile(scene)));
    // What was written loads again, and the scene given was left alone.
    std::ostringstream checkOut, checkErr;
    // Checks both files in one call, so status 0 vouches for the result and the original alike.
    EXPECT_EQ(commands.Check({result.string(), scene.string()}, checkOut, checkErr), 0)
        << checkErr.str();

    // In place, the comments before the scene stay and the dropped ones are named; Set Height
    // scales by the height given and says what it did.
    const std::size_t document = cleared.find("{\n");
    EXPECT_EQ(cleared.substr(0, document), sim::JsonComments::Leading(ReadFile(scene)));
    // Builds a scene with two comment lines before the brace and one after it. The substr skips
    // two characters, the brace and its line break, because the new text brings its own.
    ASSERT_TRUE(sim::OutputFile::WriteAtomically(
        scene, "// My scene\n// by me\n{ // the objects\n" + cleared.substr(document + 2), error));
    sim::RigCommandOptions inPlace = options("Set Height", "Player");
    inPlace.writeTo.reset();
    inPlace.inPlace = true;
    // Set Height without a height is refused with status 1, and the message has to say that the
    // scene was left unwritten.
    EXPECT_EQ(commands.Rig(inPlace, out, err), 1);
    EXPECT_NE(err.str().find("\"Set Height\" was not carried out; " + scene.string() +
                             " was not written"),
              std::string::npos)
        << err.str();
    inPlace.height = 1.6f;
    out.str("");
    ASSERT_EQ(commands.Rig(inPlace, out, err), 0) << err.str();
    // The scale is the model's default scale times the height, 1 x 1.6 = 1.6. The note counts one
    // comment, the one placed after the brace above.
    EXPECT_EQ(out.str(),
              "[info] Set Height: \"Player/Mannequin/Model\" scaled to 1.6 (default model scale 1 "
              "x height 1.6 m); body offset -0.75 m\n"
              "Set Height on Player: wrote " +
                  scene.string() + "\ntovra-sim: note: 1 comment inside the scene of " +
                  scene.string() +
                  " was not kept (only the comments before the scene's opening brace are)\n");
    // The two leading lines are kept, and the brace is followed directly by a line break, so the
    // comment that stood there is gone.
    EXPECT_EQ(ReadFile(scene).rfind("// My scene\n// by me\n{\n", 0), 0u);
}

// Naming a scene without a recording is an error of the command line, and so is the bare run
// command. Both messages must tell the user how to name a recording.
TEST(Commands, RunAsksForARecordingUnlessNothingIsNamed) {
    const sim::Commands commands(Defaults());
    sim::RunCommandOptions options;
    options.scene = "mine.json";
    std::ostringstream out, err;
    EXPECT_EQ(commands.Run(options, out, err), sim::kExitBadCommandLine);
    EXPECT_EQ(err.str(),
              "tovra-sim: --scene mine.json needs a recording to replay: name it with --input "
              "FILE, or give --input embedded:tour for the embedded one-minute tour (made for the "
              "playground; tovra-sim without a command runs the two together)\n");
    options.scene.reset();
    // With neither scene nor recording given, this flag is what separates `run` from a call
    // without a command, which plays the embedded pair.
    options.runCommand = true;
    err.str("");
    EXPECT_EQ(commands.Run(options, out, err), sim::kExitBadCommandLine);
    EXPECT_EQ(
        err.str().rfind("tovra-sim: run needs a recording to replay: name it with --input", 0), 0u);
}

// Sets inputs through the driver and reads them back through the XR layer, as the game's code
// would see them. A haptic impulse then goes the other way, from the registry to the event log.
TEST(XRDeviceDriver, MakesRecordedDevicesOfTheSimulatedRegistry) {
    engine::Scene scene;
    sim::EventLog events;
    {
        sim::XRDeviceDriver driver(scene, events);
        driver.Connect(sim::Device::Head);
        driver.Connect(sim::Device::RightHand);
        driver.SetPose(sim::Device::Head, {0, 1.6f, 0}, engine::maths::Identity());
        driver.SetButton(sim::Device::RightHand, xr::CommonUsages::primaryButton, true);
        driver.SetAxis(sim::Device::RightHand, xr::CommonUsages::grip, 0.5f);
        driver.SetStick(sim::Device::RightHand, xr::CommonUsages::primary2DAxis, {0, -1});

        std::vector<xr::InputDevice> found;
        xr::InputDevices::Of(scene).GetDevicesWithCharacteristics(
            xr::InputDeviceCharacteristics::Right, found);
        ASSERT_EQ(found.size(), 1u);
        xr::SimulatedDevice* right = driver.DeviceFor(sim::Device::RightHand);
        // The starting values differ from what was set, so a Get that reports success without
        // writing a value would fail below.
        bool pressed = false;
        float grip = 0;
        engine::Vector2 stick{0, 0};
        EXPECT_TRUE(right->Get(xr::FeatureUsage::PrimaryButton, pressed) && pressed);
        EXPECT_TRUE(right->Get(xr::FeatureUsage::Grip, grip) && grip == 0.5f);
        EXPECT_TRUE(right->Get(xr::FeatureUsage::Primary2DAxis, stick) && stick.y == -1);
        xr::InputDevices::Of(scene).GetDevicesWithCharacteristics(
            xr::InputDeviceCharacteristics::HeadMounted, found);
        // The vector still held the right hand from the earlier query. A size of 1 shows that a
        // query replaces the contents and does not add to them.
        EXPECT_EQ(found.size(), 1u);

        // Events carry the last stamp set, so it has to come before the impulse; 1.5 s x 90 gives
        // frame 135.
        events.SetStamp(1.5f, 135);
        // Sent through the scene's registry and not through the driver, to show that the driver
        // listens there and knows the device as "right". Connecting and setting inputs logged
        // nothing, which is why one event is expected.
        xr::InputDevices::Of(scene).Simulated().SendHapticImpulse(right->Id(), 0, 0.75f, 0.25f);
        ASSERT_EQ(events.Events().size(), 1u);
        EXPECT_EQ(
            sim::EventLog::JsonLine(events.Events()[0]),
            R"({"time":1.5,"frame":135,"event":"haptic","device":"right","amplitude":0.75,"duration":0.25})");

        driver.Disconnect(sim::Device::RightHand);
        xr::InputDevices::Of(scene).GetDevicesWithCharacteristics(
            xr::InputDeviceCharacteristics::Right, found);
        EXPECT_TRUE(found.empty());
    }
    // The devices are the scene's: another scene has none of them.
    engine::Scene other;
    std::vector<xr::InputDevice> elsewhere;
    xr::InputDevices::Of(other).GetDevices(elsewhere);
    EXPECT_TRUE(elsewhere.empty());
}

// Raises four player events by hand with a probe attached and compares the lines logged, then
// compares one trace sample with the rig it was taken from.
TEST(PlayerProbe, RecordsThePlayersEventsAndTracesItsRig) {
    engine::Scene scene;
    sim::EventLog events;
    const tovra::PlayerRig rig = tovra::PlayerRigBuilder::Build(scene);
    // The variable names and the object names differ: `lever` holds the parent "Props" and
    // `handle` its child "Lever", which gives the path "Props/Lever" in the events.
    engine::GameObject& lever = scene.CreateObject("Props");
    engine::GameObject& handle = scene.CreateObject("Lever", &lever.GetTransform());
    handle.GetTransform().SetPosition({1, 1, 2});
    auto& interactive = handle.AddComponent<characters::Interactive>();
    scene.Step(1.0f / 90.0f);

    {
        std::unique_ptr<sim::PlayerProbe> probe = sim::PlayerProbe::Attach(scene, events);
        ASSERT_NE(probe, nullptr);
        events.SetStamp(0.5f, 45);
        rig.character->OnJump(5);
        rig.character->OnLand(-4.5f);
        // Focus and interact use different hands and interactor kinds, so a mix-up of the two
        // would show in the lines below.
        rig.character->Interaction().Focus(
            &interactive, {tovra::InteractionHand::Left, tovra::InteractorKind::Ray});
        rig.character->Interaction().Interact(
            &interactive, {tovra::InteractionHand::Right, tovra::InteractorKind::Direct});

        sim::TraceSample sample;
        probe->Sample(scene, 1.0f / 90.0f, sample);
        // Exact equality is right here: the scene has not stepped since the sample was taken, so
        // both sides read the same floats.
        EXPECT_EQ(sample.rootPosition, rig.root->GetTransform().Position());
        EXPECT_EQ(sample.headPosition, rig.head->Position());
        EXPECT_EQ(sample.rightHandPosition, rig.rightHand->GetTransform().Position());
        EXPECT_EQ(sample.feetHeight, rig.character->Feet().y);
        EXPECT_EQ(sample.motionHeight, rig.character->Motion()->Height());
    }
    std::vector<std::string> lines;
    for (const sim::Event& event : events.Events()) {
        lines.push_back(sim::EventLog::JsonLine(event));
    }
    // The feet position is turned into text by the function for JSON vectors, so the expected
    // lines do not depend on the exact figures. No step has run since the events, so the feet are
    // still where they were.
    const std::string feet = [&] {
        std::string text;
        sim::AppendJsonVector(text, rig.character->Feet());
        return text;
    }();
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"time":0.5,"frame":45,"event":"jump","position":)" + feet + "}",
            R"({"time":0.5,"frame":45,"event":"landing","position":)" + feet +
                R"(,"verticalSpeed":-4.5})",
            R"({"time":0.5,"frame":45,"event":"focus","hand":"left","interactor":"ray","object":"Props/Lever","position":[1,1,2]})",
            R"({"time":0.5,"frame":45,"event":"interact","hand":"right","interactor":"direct","object":"Props/Lever","position":[1,1,2]})",
        }));
    // Once the probe is gone, the player's events reach it no more.
    rig.character->OnJump(5);
    // The probe ended with its block, so this second jump must leave the count at the four events
    // from before.
    EXPECT_EQ(events.Events().size(), 4u);
}

// The velocity is finite, and it is the position that overflows. Each step of 0.02 s adds -6e36 m:
// after 56 steps it stands at -3.36e38, and the 57th takes it past the float limit of about
// 3.4e38. 57 x 0.02 s is the 1.14 s in the message.
TEST(Bindings, SceneFaultNamesABodyWhoseStateTurnedNonFinite) {
    engine::Scene scene;
    engine::LogCapture quiet;
    // A healthy scene gives the empty string, so a later text can come only from the body added
    // below.
    EXPECT_EQ(Defaults().sceneFault(scene), "");
    engine::GameObject& comet = scene.CreateObject("Comet");
    comet.AddComponent<physics::SphereCollider>();
    auto& body = comet.AddComponent<physics::Rigidbody>();
    // Without gravity the motion stays along z, and the step of the overflow can be worked out by
    // hand.
    body.SetUseGravity(false);
    body.SetVelocity(engine::Vector3(0, 0, -3e38f));
    // 80 steps run to 1.6 s, well past the overflow; the message must still give the time at which
    // it happened.
    for (int step = 0; step < 80; ++step) {
        scene.Step(0.02f);
    }
    EXPECT_EQ(Defaults().sceneFault(scene),
              "Rigidbody on 'Comet' at 1.14 s turned non-finite in a physics step");
}

// A wall without a body is drawn, while a ball with a Rigidbody is left out because it can move.
// The height checks follow from the wall's centre at y = 1 and its height of 2, which reach from 0
// to 2.
TEST(ColliderMap, DrawsStaticCollidersFromAboveAndLeavesBodiesOut) {
    engine::Scene scene;
    engine::GameObject& wall = scene.CreateObject("Wall");
    wall.GetTransform().SetPosition({2, 1, 0});
    wall.GetTransform().SetEulerAngles({0, 90, 0});
    wall.AddComponent<physics::BoxCollider>().SetSize({4, 2, 0.5f});
    engine::GameObject& ball = scene.CreateObject("Ball");
    ball.AddComponent<physics::Rigidbody>();
    ball.AddComponent<physics::CapsuleCollider>();
    scene.Step(0.02f);

    std::vector<sim::MapShape> shapes;
    sim::ColliderMap::Collect(scene, shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].name, "Wall");
    EXPECT_NEAR(shapes[0].bottom, 0, 1e-5f);
    EXPECT_NEAR(shapes[0].top, 2, 1e-5f);
    // Turned a quarter about up, the 4 m by 0.5 m box lies 0.5 m along x and 4 m along z.
    ASSERT_EQ(shapes[0].outline.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // The outline is seen from above, so a corner's second coordinate is the world's z, not its y.
    // The wall should span 1.75 to 2.25 in x and -2 to 2 in z.
    for (engine::Vector2 corner : shapes[0].outline) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minZ = std::min(minZ, corner.y);
        maxZ = std::max(maxZ, corner.y);
    }
    EXPECT_NEAR(maxX - minX, 0.5f, 1e-4f);
    EXPECT_NEAR(maxZ - minZ, 4.0f, 1e-4f);
    EXPECT_NEAR((maxX + minX) / 2, 2.0f, 1e-4f);
}

}  // namespace

namespace {

// Writes a scene with three parts, checks and loads it, then tries the ways to write to the same
// path again: without force, with a misspelt part, and with force.
TEST(Commands, NewWritesACommentedSceneThatChecksAndRefusesToOverwrite) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path());
    const std::string scene = (folder.Path() / "mine.json").string();
    const sim::Commands commands(Defaults());
    std::ostringstream out, err;
    ASSERT_EQ(commands.New(scene, {"interactable", "teleport-area", "panel"}, false, out, err), 0)
        << err.str();
    const std::string text = ReadFile(scene);
    EXPECT_EQ(text.rfind("// A scene written by `tovra-sim new`", 0), 0u);
    EXPECT_NE(text.find("    // The standard player rig, as the playground has it"),
              std::string::npos);
    EXPECT_NE(text.find("    // --with teleport-area:"), std::string::npos);
    std::ostringstream checkOut, checkErr;
    EXPECT_EQ(commands.Check({scene}, checkOut, checkErr), 0) << checkErr.str();

    // The player is the playground's, built by the same parts: its rig reads alike.
    engine::Scene loaded;
    // loadScene returns its errors, so an empty result means success. The objects are then looked
    // up by path in the loaded scene, not in the text.
    ASSERT_TRUE(Defaults().loadScene(text, scene, loaded).empty());
    ASSERT_NE(loaded.Find("Player/Camera Offset/Right Controller/Teleport Interactor"), nullptr);
    EXPECT_NE(loaded.Find("Calibration Panel/IncreaseHeight Button"), nullptr);

    err.str("");
    EXPECT_EQ(commands.New(scene, {}, false, out, err), sim::kExitBadCommandLine);
    EXPECT_EQ(err.str(), "tovra-sim: " + scene + " exists; give --force to replace it\n");
    // The refusal must leave the existing file as it was, byte for byte.
    EXPECT_EQ(ReadFile(scene), text);
    err.str("");
    // Force is given here, so the refusal can only come from the part's name. The message suggests
    // the nearest part and goes on to list them.
    EXPECT_EQ(commands.New(scene, {"teleport-aera"}, true, out, err), sim::kExitBadCommandLine);
    EXPECT_EQ(err.str().rfind("tovra-sim: no part \"teleport-aera\"; did you mean "
                              "\"teleport-area\"?\nThe parts are:\n  interactable: ",
                              0),
              0u)
        << err.str();
    // With force and no parts the file is replaced, not added to: nothing of a teleport pad may be
    // in the new text.
    EXPECT_EQ(commands.New(scene, {}, true, out, err), 0);
    EXPECT_EQ(ReadFile(scene).find("Teleport Pad"), std::string::npos);
}

}  // namespace

namespace {

// A scene from `tovra-sim new` with its panel, and a recording.
sim::RunResult RunInNewScene(const std::string& recording, const std::filesystem::path& out) {
    std::string scene, error;
    // A failure is recorded but does not end the helper, because ASSERT cannot be used in a
    // function that returns a value. The run that follows then shows the consequences.
    EXPECT_TRUE(Defaults().newScene({"panel"}, scene, error)) << error;
    sim::RunOptions options;
    options.outputFolder = out;
    return sim::Runner(Defaults())
        .Run(sim::RunInputs{scene, "mine.json", recording, "r.json"}, options);
}

// One five-second run holds seven actions, and the trace is read just before and after each
// change. The last action names an object that does not exist, which must be logged without ending
// the run.
TEST(RecordedActions, SwitchObjectsComponentsAndUnitsAndSetTheTimeScale) {
    // Walking forward from 0.5 s: the player unit is off until 1 s; game time stands still from
    // 2 s to 3 s; the floor's collider goes off at 4 s and the player falls.
    const std::string recording = R"({
        "duration": 5,
        "devices": {"head": {}, "left": {"inputs": {"primary2DAxis": [
            {"time": 0.5, "value": [0, 1]}, {"time": 3.5, "value": [0, 0]}]}}, "right": {}},
        "actions": [
            {"time": 0.1, "action": "setActive", "object": "Calibration Panel", "active": false},
            {"time": 0.2, "action": "setEnabled", "object": "Player", "slot": "player",
             "enabled": false},
            {"time": 1, "action": "setEnabled", "object": "Player", "slot": "player",
             "enabled": true},
            {"time": 2, "action": "setTimeScale", "scale": 0},
            {"time": 3, "action": "setTimeScale", "scale": 1},
            {"time": 4, "action": "setEnabled", "object": "Level/Floor", "component": "Collider",
             "enabled": false},
            {"time": 4, "action": "setActive", "object": "Level/Flor", "active": false}
        ]})";
    TemporaryFolder folder;
    const sim::RunResult result = RunInNewScene(recording, folder.Path());
    ASSERT_TRUE(result.ok) << result.failure
                           << (result.errors.empty() ? "" : result.errors[0].ToString());
    const std::string trace = ReadFile(folder.Path() / "trace.csv");
    const std::vector<std::string> z = Column(trace, "root_z");
    const std::vector<std::string> feet = Column(trace, "feet_y");
    // Takes one off, unlike the tour's helper above: 5.0 s gives row 449, the last of 450. A time
    // of zero must not be passed, as there is no row before the first.
    auto at = [](const std::vector<std::string>& column, double seconds) {
        return std::stof(column[static_cast<std::size_t>(seconds * 90) - 1]);
    };
    EXPECT_NEAR(at(z, 1.0), 0, 1e-3);       // the player unit was off: no walking
    // Walking began at 1 s, so 0.9 s have passed; at 4 m/s that is at most 3.6 m, and the bound
    // leaves room for speeding up.
    EXPECT_GT(at(z, 1.9), 1.5);             // walking again
    // Equal to the last digit, because with a time scale of 0 the position must not creep between
    // frames.
    EXPECT_EQ(at(z, 2.1), at(z, 2.9));      // no game time passes
    EXPECT_GT(at(z, 3.4), at(z, 2.9) + 1);  // and then it does again
    EXPECT_GT(at(feet, 3.9), -0.01);
    // After a second of free fall the feet would be about 4.9 m down, so a bound of 1 m tells
    // falling from standing without depending on the exact path.
    EXPECT_LT(at(feet, 5.0), -1);  // through the switched-off floor

    std::vector<std::string> actions;
    std::istringstream lines(ReadFile(folder.Path() / "events.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.at("event") == "action") {
            actions.push_back(event.at("action").get<std::string>() + " " +
                              (event.at("applied").get<bool>() ? "" : "not applied: ") +
                              event.at("detail").get<std::string>());
        }
    }
    // The list follows the recording's order, also for the two actions that share the time 4 s.
    // The misspelt object comes last and is reported with the nearest name.
    EXPECT_EQ(actions, (std::vector<std::string>{
                           "setActive false",
                           "setEnabled player: false",
                           "setEnabled player: true",
                           "setTimeScale 0",
                           "setTimeScale 1",
                           "setEnabled Collider: false",
                           "setActive not applied: no object \"Level/Flor\" in the scene; did you "
                           "mean \"Level/Floor\"?",
                       }));
    // The action that was not applied accounts for the single warning; switching the others must
    // not add one.
    EXPECT_EQ(result.summary.logWarnings, 1);
}

}  // namespace
