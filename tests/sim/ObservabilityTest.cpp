// What a run shows of the scene beyond the player's path: the watchers' events (objects
// switched on and off, label texts, the hands' rays, the interaction unit's targets, input
// events), the trace's body and direction columns, the bones file and the dump of the scene
// with its run-time state, each seen in a real run of the embedded default.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

#include "SimFixture.h"
#include "sim/Bindings.h"
#include "sim/EmbeddedDefault.h"
#include "sim/Runner.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

using simtest::Column;
using simtest::ReadFile;
using simtest::TemporaryFolder;

const sim::Bindings& Defaults() {
    return simtest::RealBindings();
}

// One run of the embedded default with every extra output, shared by the tests below.
struct TourRun {
    TemporaryFolder folder;
    sim::RunResult result;
    std::vector<nlohmann::ordered_json> events;

    TourRun() {
        sim::RunOptions options;
        options.outputFolder = folder.Path() / "run";
        options.bones = true;
        options.dumpScene = folder.Path() / "end.json";
        result = sim::Runner(Defaults())
                     .Run(sim::RunInputs{std::string(sim::EmbeddedDefault::PlaygroundScene()),
                                         "playground.json",
                                         std::string(sim::EmbeddedDefault::TourRecording()),
                                         "tour.json"},
                          options);
        std::istringstream lines(ReadFile(options.outputFolder / "events.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            events.push_back(nlohmann::ordered_json::parse(line));
        }
    }

    // The events of a kind, without their time stamps, as "frame: fields".
    std::vector<std::string> Of(const std::string& kind) const {
        std::vector<std::string> found;
        for (nlohmann::ordered_json event : events) {
            if (event.at("event") == kind) {
                const int frame = event.at("frame");
                event.erase("time");
                event.erase("frame");
                event.erase("event");
                found.push_back(std::to_string(frame) + ": " + event.dump());
            }
        }
        return found;
    }
};

const TourRun& Tour() {
    static const TourRun run;
    return run;
}

bool Has(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST(Observability, TheTourRunsCleanlyWithEveryExtraOutput) {
    ASSERT_TRUE(Tour().result.ok) << Tour().result.failure;
    EXPECT_EQ(Tour().result.summary.logWarnings, 0);
}

TEST(Observability, ObjectsSwitchedOnAndOffAndLabelTextsAreEvents) {
    const std::vector<std::string> active = Tour().Of("active");
    // The teleport aim switches the right hand's rays (frame 180 is 2 s at 90 Hz); the text
    // roller shows its lines in turn.
    EXPECT_TRUE(Has(
        active,
        R"(180: {"object":"Player/Camera Offset/Right Controller/Teleport Interactor","active":true})"));
    EXPECT_TRUE(Has(active, R"(270: {"object":"Text Roller/Walk, jump and turn","active":true})"));
    const std::vector<std::string> text = Tour().Of("text");
    // The panel's labels as the display first fills them, then its two buttons pressed by
    // the right hand's ray.
    EXPECT_TRUE(Has(text, R"(1: {"object":"Calibration Panel/Arm Length","text":"1"})"));
    EXPECT_TRUE(
        Has(text, R"(702: {"object":"Calibration Panel/Character Height","text":"1.8000001"})"));
    EXPECT_TRUE(Has(text, R"(801: {"object":"Calibration Panel/Arm Length","text":"1.1"})"));
}

TEST(Observability, HandRaysAndInteractionTargetsAreEventsWhenTheyChange) {
    const std::vector<std::string> rays = Tour().Of("ray");
    EXPECT_EQ(rays, (std::vector<std::string>{
                        R"(1: {"hand":"left","ray":"ray"})",
                        R"(1: {"hand":"right","ray":"ray"})",
                        R"(180: {"hand":"right","ray":"teleport"})",
                        R"(270: {"hand":"right","ray":"ray"})",
                    }));
    const std::vector<std::string> targets = Tour().Of("target");
    ASSERT_GE(targets.size(), 2u);
    EXPECT_EQ(targets[0].rfind(R"(270: {"object":"Touch Cube","priority":0.)", 0), 0u)
        << targets[0];
    EXPECT_EQ(targets[1].substr(targets[1].find(':')), R"(: {"object":"","priority":null})");
}

TEST(Observability, EveryFocusBlurAndInteractNamesItsHandAndInteractor) {
    std::map<std::string, int> seen;
    for (const nlohmann::ordered_json& event : Tour().events) {
        const std::string kind = event.at("event");
        if (kind != "focus" && kind != "blur" && kind != "interact") {
            continue;
        }
        const std::string hand = event.value("hand", "");
        const std::string interactor = event.value("interactor", "");
        EXPECT_TRUE(hand == "left" || hand == "right") << event.dump();
        EXPECT_TRUE(interactor == "ray" || interactor == "direct") << event.dump();
        ++seen[kind + " " + hand + " " + interactor];
    }
    // The tour touches the near cube with the left hand and points with both.
    EXPECT_GE(seen["focus left direct"], 1);
    EXPECT_GE(seen["interact left direct"], 1);
    EXPECT_GE(seen["focus left ray"], 1);
    EXPECT_GE(seen["focus right ray"], 1);
    EXPECT_GE(seen["interact right ray"], 1);
}

TEST(Observability, InputEventsOfListenedSourcesNameWhereTheSourceSits) {
    const std::vector<std::string> inputs = Tour().Of("input");
    // The jump button at 13.5 s (frame 1215), in the standard movement unit of the character.
    EXPECT_TRUE(Has(
        inputs,
        R"(1215: {"phase":"start","object":"Player","component":"XRCharacter","setting":"/player/jumpInput","source":"InputXRButtonPress"})"));
    EXPECT_TRUE(Has(
        inputs,
        R"(1215: {"phase":"perform","object":"Player","component":"XRCharacter","setting":"/player/jumpInput","source":"InputXRButtonPress"})"));
    // The flying unit the tour puts in at 23 s is found too: its heave buttons perform while
    // held.
    bool heave = false;
    for (const std::string& input : inputs) {
        heave = heave || input.find("/player/heaveUpInput") != std::string::npos;
    }
    EXPECT_TRUE(heave);
}

TEST(Observability, TheTraceHoldsTheBodyTheDragAndTheDirections) {
    const std::string trace = ReadFile(Tour().folder.Path() / "run" / "trace.csv");
    const auto at = [&](const char* column, double seconds) {
        return std::strtof(
            Column(trace, column)[static_cast<std::size_t>(seconds * 90) - 1].c_str(), nullptr);
    };
    // Walking left with the left stick (10 s to 13 s): the input direction points left, the
    // move direction follows at walking speed.
    EXPECT_NEAR(at("input_x", 12), -1, 1e-4);
    EXPECT_LT(at("move_x", 12), -3.9f);
    EXPECT_NEAR(at("input_x", 14), 0, 1e-4);
    // Standing, the body collider is as tall as the head is high; crouched (22 s), 0.6 m less.
    EXPECT_NEAR(at("body_height", 9.5), at("motion_height", 9.5), 1e-4);
    EXPECT_NEAR(at("body_height", 9.5) - at("body_height", 22), 0.6, 0.05);
    // Turned right by a snap at 18.5 s, the body turns with the player.
    EXPECT_NEAR(at("body_yaw", 19), at("yaw", 19), 1e-3);
    // Once the stick lets go (13 s), the body is faster than asked: the deceleration drags it.
    EXPECT_FLOAT_EQ(at("drag", 12), 0);
    EXPECT_FLOAT_EQ(at("drag", 13.5), 4);
}

TEST(Observability, BonesGiveEveryHumanoidBoneOfThePlayerEachFrame) {
    const std::string bones = ReadFile(Tour().folder.Path() / "run" / "bones.csv");
    std::istringstream lines(bones);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "time,frame,bone,x,y,z,qx,qy,qz,qw");
    std::size_t rows = 0, firstFrame = 0;
    while (std::getline(lines, line)) {
        ++rows;
        firstFrame += line.rfind("0.011111111,1,", 0) == 0 ? 1 : 0;
    }
    ASSERT_GT(firstFrame, 20u);
    EXPECT_EQ(rows, firstFrame * 5400);
    EXPECT_EQ(bones.find("0.011111111,1,Hips,"),
              std::string("time,frame,bone,x,y,z,qx,qy,qz,qw\n").size());
}

TEST(Observability, TheDumpIsTheSceneAtTheEndWithItsRunTimeStateAndLoadsAgain) {
    const std::string text = ReadFile(Tour().folder.Path() / "end.json");
    engine::Scene scene;
    ASSERT_TRUE(Defaults().loadScene(text, "end.json", scene).empty());
    // Comments aside, the dump is JSON; its state says which rig is the player and its
    // settings hold what the run changed (the panel's two presses).
    const auto start = text.find("{\n");
    const nlohmann::json dump = nlohmann::json::parse(text.substr(start));
    const nlohmann::json* player = nullptr;
    for (const nlohmann::json& object : dump.at("objects")) {
        if (object.at("name") == "Player") {
            player = &object;
        }
    }
    ASSERT_NE(player, nullptr);
    std::map<std::string, nlohmann::json> components;
    for (const nlohmann::json& component : player->at("components")) {
        components[component.at("type")] = component;
    }
    const nlohmann::json& rig = components.at("TovraCharacter");
    EXPECT_EQ(rig.at("state").at("isPlayerInstance"), true);
    EXPECT_FLOAT_EQ(rig.at("characterHeight").get<float>(), 1.8f);
    EXPECT_FLOAT_EQ(rig.at("armLength").get<float>(), 1.1f);
    EXPECT_EQ(components.at("XRCharacter").at("state").at("isPlayerCharacter"), true);
    EXPECT_EQ(components.at("XRCharacter").at("driver").at("state").at("grounded"), true);
    EXPECT_TRUE(components.at("Rigidbody").at("state").contains("velocity"));
    EXPECT_TRUE(components.at("TovraIK").at("state").contains("modelScale"));
}

}  // namespace
