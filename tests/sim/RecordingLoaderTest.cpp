/*
 * Feeds JSON text to the recording loader and checks both outcomes: a good file becomes a
 * recording with its tracks and actions filled in, a bad one gives no recording but errors that
 * carry the file, a JSON pointer and a message. The tests go through one helper that fixes the
 * file name, and small wrappers put a fragment into an otherwise complete recording, so that a
 * case shows just its faulty part. Apart from the syntax error, messages are compared whole, so
 * new wording or a new order of accepted names in the loader must be repeated here. The error list
 * belongs to the caller, and repeated loads add to it.
 */
#include "sim/RecordingLoader.h"

#include <gtest/gtest.h>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

using sim::Device;
using sim::FileErrors;
using sim::RecordingLoader;

// Without a registry the type names in actions are taken as they stand. The tests that name types
// registered nowhere, such as "SnapTurn" or "U", depend on that default.
std::optional<sim::Recording> Load(const std::string& text, FileErrors& errors,
                                   const scenefile::TypeRegistry* registry = nullptr) {
    return RecordingLoader(registry).Load(text, "r.json", errors);
}

TEST(RecordingLoader, ReadsEveryPartOfARecording) {
    // Three actions share time 4: equal times are in order, and the actions must come out in the
    // order they are written. The left device is left out on purpose, and the right one has no
    // poses.
    const std::string text = R"({
        // comments are allowed
        "duration": 10,
        "devices": {
            "head": {
                "poses": [{"time": 0, "position": [0, 1.7, 0], "rotation": [0, 90, 0]}],
                "events": [{"time": 4, "event": "disconnect"}, {"time": 5, "event": "connect"}]
            },
            "right": {
                "connectedAtStart": false,
                "inputs": {
                    "triggerButton": [{"time": 1, "value": true}, {"time": 2, "value": false}],
                    "grip": [{"time": 1.5, "value": 0.25}],
                    "primary2DAxis": [{"time": 3, "value": [-1, 0.5]}]
                }
            }
        },
        "actions": [
            {"time": 2, "action": "invoke", "object": "Panel", "component": "Panel",
             "operation": "IncreaseHeight", "argument": "x"},
            {"time": 3, "action": "setUnit", "object": "Player", "slot": "facing",
             "unit": {"type": "SnapTurn", "m_Degrees": 45}},
            {"time": 4, "action": "setActive", "object": "Panel", "active": false},
            {"time": 4, "action": "setEnabled", "object": "Panel", "component": "Panel",
             "enabled": false},
            {"time": 4, "action": "setEnabled", "object": "Player", "slot": "driver",
             "enabled": true},
            {"time": 5, "action": "setTimeScale", "scale": 0.5}
        ]
    })";
    FileErrors errors;
    auto recording = Load(text, errors);
    // An assert, since everything below dereferences the optional. The first error is printed to
    // say why the load failed.
    ASSERT_TRUE(recording) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_DOUBLE_EQ(recording->duration, 10);

    const sim::DeviceTrack& head = recording->Track(Device::Head);
    EXPECT_TRUE(head.present);
    ASSERT_EQ(head.poses.keys.size(), 1u);
    const engine::Quaternion expected = engine::maths::Euler(0, 90, 0);
    // The dot product of two unit quaternions is 1 when they are equal, so one number compares all
    // four components. A quaternion of the opposite sign is the same rotation but gives -1, and
    // would fail here.
    EXPECT_NEAR(glm::dot(head.poses.keys[0].pose.rotation, expected), 1.0f, 1e-6f);
    // The head has no "connectedAtStart" and counts as connected until its first event. The events
    // are at 4 and 5, so 4.5 falls in the gap, and at exactly 5 the connect already applies.
    EXPECT_TRUE(head.ConnectedAt(3.9));
    EXPECT_FALSE(head.ConnectedAt(4.5));
    EXPECT_TRUE(head.ConnectedAt(5));

    // A device the file does not name still has a track to ask for; only its flag tells that it is
    // absent.
    EXPECT_FALSE(recording->Track(Device::LeftHand).present);
    const sim::DeviceTrack& right = recording->Track(Device::RightHand);
    EXPECT_FALSE(right.ConnectedAt(0));
    // Buttons, axes and sticks lie in separate arrays that share one index, so a usage must be
    // looked up in the array of its own kind.
    EXPECT_EQ(right.buttons[sim::Index(xr::FeatureUsage::TriggerButton)].keys.size(), 2u);
    EXPECT_FLOAT_EQ(right.axes[sim::Index(xr::FeatureUsage::Grip)].keys[0].value, 0.25f);
    EXPECT_EQ(right.sticks[sim::Index(xr::FeatureUsage::Primary2DAxis)].keys[0].value,
              engine::Vector2(-1, 0.5f));

    ASSERT_EQ(recording->actions.size(), 6u);
    EXPECT_EQ(recording->actions[0].kind, sim::ActionKind::Invoke);
    EXPECT_EQ(recording->actions[0].operation, "IncreaseHeight");
    EXPECT_EQ(recording->actions[0].argument, "x");
    // Each action keeps the JSON pointer of its place in the file, counted from 0.
    EXPECT_EQ(recording->actions[0].pointer, "/actions/0");
    EXPECT_EQ(recording->actions[1].kind, sim::ActionKind::SetUnit);
    EXPECT_EQ(recording->actions[1].slot, "facing");
    // The unit's settings stay under the keys they have in the file; the loader does not turn them
    // into a typed unit.
    EXPECT_EQ(recording->actions[1].unit.at("m_Degrees"), 45);
    EXPECT_EQ(recording->actions[2].kind, sim::ActionKind::SetActive);
    // One field takes both flags: "active" of setActive here and "enabled" of setEnabled below.
    EXPECT_FALSE(recording->actions[2].on);
    // setEnabled finds its target in one of two ways: this action by component type, the next one
    // by unit slot.
    EXPECT_EQ(recording->actions[3].component, "Panel");
    EXPECT_FALSE(recording->actions[3].on);
    EXPECT_EQ(recording->actions[4].slot, "driver");
    EXPECT_TRUE(recording->actions[4].on);
    EXPECT_EQ(recording->actions[5].kind, sim::ActionKind::SetTimeScale);
    EXPECT_FLOAT_EQ(recording->actions[5].scale, 0.5f);
}

// One faulty text and the single error expected for it. An empty pointer means the top of the
// document, as the JSON pointer standard has it.
struct BadRecording {
    const char* name;
    std::string text;
    std::string pointer;
    std::string message;
};

// Takes the whole value of the head device, with its own braces; the two braces added at the end
// close "devices" and the top object.
std::string WithHead(const std::string& head) {
    return R"({"duration": 10, "devices": {"head": )" + head + "}}";
}

// Takes the value of "inputs" for the right hand. One more brace than above is needed, since the
// device object is opened here too.
std::string WithRightInputs(const std::string& inputs) {
    return R"({"duration": 10, "devices": {"right": {"inputs": )" + inputs + "}}}";
}

// Puts the action alone in the list, which is why the pointers expected for it begin with
// /actions/0.
std::string WithAction(const std::string& action) {
    return R"({"duration": 10, "actions": [)" + action + "]}";
}

// The pointer names the faulty value where there is one, and the enclosing object where a key is
// missing, since a missing key has no place of its own. So a negative time is reported at
// /devices/head/poses/0/time, but a pose without a time at /devices/head/poses/0. In the same way
// a vector of the wrong length is reported at the array, and a bad number in it at its index.
TEST(RecordingLoader, RefusesBadFilesNamingThePlace) {
    // The inside of a pose without its time and braces, so that each case can add a time of its
    // own, or none.
    const std::string pose = R"("position": [0, 0, 0], "rotation": [0, 0, 0])";
    // Some cases sit just past a limit. 1e39 is a fine double but above the largest float, about
    // 3.4e38. A name gets a suggestion when it is close to a known one ("hed", "setActiv") and
    // none when it is not ("thumb", "explode"). In a pointer "/" is written ~1 and "~" is written
    // ~0, so the key a/b~c becomes a~1b~0c.
    const BadRecording cases[] = {
        {"top not an object", "[]", "", "expected an object at the top, got an array"},
        {"no duration", "{}", "", "missing \"duration\""},
        {"duration of a wrong type", R"({"duration": "long"})", "/duration",
         "expected a number, got a string"},
        {"duration zero", R"({"duration": 0})", "/duration",
         "expected a duration above 0 and at most 86400 seconds, got 0"},
        {"unknown top key", R"({"duration": 1, "speed": 2})", "/speed",
         "unknown key \"speed\"; expected one of duration, devices, actions"},
        {"unknown device", R"({"duration": 1, "devices": {"hed": {}}})", "/devices/hed",
         "unknown device \"hed\"; expected one of head, left, right; did you mean \"head\"?"},
        {"devices not an object", R"({"duration": 1, "devices": []})", "/devices",
         "expected an object, got an array"},
        {"keys out of order",
         WithHead(R"({"poses": [{"time": 2, )" + pose + R"(}, {"time": 1, )" + pose + "}]}"),
         "/devices/head/poses/1/time",
         "keys out of order in time: expected 2 or later (the time of the key before), got 1"},
        {"time past the end", WithHead(R"({"poses": [{"time": 11, )" + pose + "}]}"),
         "/devices/head/poses/0/time", "expected a time within the duration (10 s), got 11"},
        {"negative time", WithHead(R"({"poses": [{"time": -1, )" + pose + "}]}"),
         "/devices/head/poses/0/time", "expected a time of 0 or more, got -1"},
        {"missing time", WithHead(R"({"poses": [{)" + pose + "}]}"), "/devices/head/poses/0",
         "missing \"time\""},
        {"short vector",
         WithHead(R"({"poses": [{"time": 0, "position": [0, 1], "rotation": [0, 0, 0]}]})"),
         "/devices/head/poses/0/position", "expected an array of 3 numbers, got an array of 2"},
        {"number too large for a float",
         WithHead(R"({"poses": [{"time": 0, "position": [0, 1e39, 0], "rotation": [0, 0, 0]}]})"),
         "/devices/head/poses/0/position/1",
         "expected a number within the range of a float, got 1e+39"},
        {"unknown key in a pose", WithHead(R"({"poses": [{"time": 0, "scale": 1, )" + pose + "}]}"),
         "/devices/head/poses/0/scale",
         "unknown key \"scale\"; expected one of time, position, rotation"},
        {"head with inputs", WithHead(R"({"inputs": {}})"), "/devices/head/inputs",
         "unknown key \"inputs\"; expected one of connectedAtStart, poses, events"},
        {"bad connection event", WithHead(R"({"events": [{"time": 1, "event": "unplug"}]})"),
         "/devices/head/events/0/event", "expected \"connect\" or \"disconnect\", got \"unplug\""},
        {"unknown input", WithRightInputs(R"({"thumb": []})"), "/devices/right/inputs/thumb",
         "unknown button or axis \"thumb\"; expected one of gripButton, triggerButton, "
         "primaryButton, secondaryButton, menuButton, primary2DAxisClick, primary2DAxisTouch, "
         "primaryTouch, secondaryTouch, trigger, grip, primary2DAxis"},
        {"button with a number", WithRightInputs(R"({"gripButton": [{"time": 0, "value": 1}]})"),
         "/devices/right/inputs/gripButton/0/value", "expected true or false, got a number"},
        {"axis out of range", WithRightInputs(R"({"trigger": [{"time": 0, "value": 1.5}]})"),
         "/devices/right/inputs/trigger/0/value", "expected a value from 0 to 1, got 1.5"},
        {"stick out of range",
         WithRightInputs(R"({"primary2DAxis": [{"time": 0, "value": [0, -2]}]})"),
         "/devices/right/inputs/primary2DAxis/0/value/1", "expected a value from -1 to 1, got -2"},
        {"track not an array", WithRightInputs(R"({"grip": {"time": 0}})"),
         "/devices/right/inputs/grip", "expected an array of keys, got an object"},
        {"unknown action", WithAction(R"({"time": 1, "action": "explode"})"), "/actions/0/action",
         "expected one of setUnit, configureUnit, invoke, setActive, setEnabled, setTimeScale, "
         "got \"explode\""},
        {"misspelt action", WithAction(R"({"time": 1, "action": "setActiv"})"), "/actions/0/action",
         "expected one of setUnit, configureUnit, invoke, setActive, setEnabled, setTimeScale, "
         "got \"setActiv\"; did you mean \"setActive\"?"},
        {"setActive without the flag",
         WithAction(R"({"time": 1, "action": "setActive", "object": "A"})"), "/actions/0",
         "missing \"active\""},
        {"setEnabled with both a component and a slot",
         WithAction(R"({"time": 1, "action": "setEnabled", "object": "A", "component": "B",
                       "slot": "player", "enabled": true})"),
         "/actions/0",
         "expected either \"component\" (a component type) or \"slot\" (a unit slot), got both"},
        {"setEnabled with a flag of the wrong type",
         WithAction(R"({"time": 1, "action": "setEnabled", "object": "A", "slot": "player",
                       "enabled": "no"})"),
         "/actions/0/enabled", "expected true or false, got a string"},
        {"time scale below 0", WithAction(R"({"time": 1, "action": "setTimeScale", "scale": -1})"),
         "/actions/0/scale", "expected a time scale from 0 to 100, got -1"},
        {"invoke without operation",
         WithAction(R"({"time": 1, "action": "invoke", "object": "A", "component": "B"})"),
         "/actions/0", "missing \"operation\""},
        {"unit slot unknown",
         WithAction(R"({"time": 1, "action": "setUnit", "object": "A", "slot": "legs",
                       "unit": {"type": "U"}})"),
         "/actions/0/slot",
         "expected one of player, motion, driver, facing, animation, got \"legs\""},
        {"unit without type",
         WithAction(R"({"time": 1, "action": "setUnit", "object": "A", "slot": "player",
                       "unit": {}})"),
         "/actions/0/unit", "missing \"type\""},
        {"escaped key in pointer", R"({"duration": 1, "a/b~c": 0})", "/a~1b~0c",
         "unknown key \"a/b~c\"; expected one of duration, devices, actions"},
    };
    for (const BadRecording& bad : cases) {
        // Adds the case's name to each failure below, which would otherwise show the same line for
        // the whole table.
        SCOPED_TRACE(bad.name);
        // A new list for each case: errors left from the case before would break the count of one.
        FileErrors errors;
        EXPECT_FALSE(Load(bad.text, errors));
        // Exactly one, so a fault must not bring further errors after it. A different count ends
        // the whole test, and the cases after it do not run.
        ASSERT_EQ(errors.size(), 1u) << errors.front().ToString();
        EXPECT_EQ(errors[0].file, "r.json");
        EXPECT_EQ(errors[0].pointer, bad.pointer);
        EXPECT_EQ(errors[0].message, bad.message);
    }
}

TEST(RecordingLoader, ReportsEveryErrorOfAFileAtOnce) {
    FileErrors errors;
    EXPECT_FALSE(Load(R"({"duration": "x", "devices": {"hed": {}}, "extra": 1})", errors));
    ASSERT_EQ(errors.size(), 3u);
    // The unknown key comes first although "extra" is written last. The order of the other two
    // errors is not checked, only that they are there.
    EXPECT_EQ(errors[0].ToString(),
              "r.json: /extra: unknown key \"extra\"; expected one of "
              "duration, devices, actions");
}

TEST(RecordingLoader, GivesLineAndColumnOfTextThatIsNotJson) {
    FileErrors errors;
    // The bad word stands on the third line after two spaces, so both line and column are 3,
    // counted from 1.
    EXPECT_FALSE(Load("{\n  \"duration\": 1,\n  oops\n}", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[0].column, 3);
    // A search backwards from position 0 can match only at the start, so the result is 0 exactly
    // when the text begins this way. What follows is left out of the comparison. Line and column
    // stand where other errors have their pointer.
    EXPECT_EQ(errors[0].ToString().rfind("r.json:3:3: syntax error while parsing object key", 0),
              0u)
        << errors[0].ToString();
}

// Has no behaviour; it is there to give the registry one known component type.
class Lamp : public engine::Component {};

TEST(RecordingLoader, ChecksActionTypesAgainstTheRegistry) {
    scenefile::TypeRegistry registry;
    registry.Register<Lamp>("Lamp");
    FileErrors errors;
    // The component has no operation called "On", yet the file loads: the type name is checked
    // here, not the operation.
    EXPECT_TRUE(Load(WithAction(R"({"time": 1, "action": "invoke", "object": "A",
                                   "component": "Lamp", "operation": "On"})"),
                     errors, &registry));
    EXPECT_TRUE(errors.empty());

    // The list is not emptied between these two loads, so the count below covers both, in the
    // order of the calls.
    EXPECT_FALSE(Load(WithAction(R"({"time": 1, "action": "invoke", "object": "A",
                                    "component": "Lump", "operation": "On"})"),
                      errors, &registry));
    EXPECT_FALSE(Load(WithAction(R"({"time": 1, "action": "setUnit", "object": "A",
                                    "slot": "player", "unit": {"type": "Walk"}})"),
                      errors, &registry));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(
        errors[0].ToString(),
        "r.json: /actions/0/component: unknown component type \"Lump\"; did you mean \"Lamp\"?");
    // "Lump" is one letter away from the registered name and got a suggestion; "Walk" is not close
    // enough to get one.
    EXPECT_EQ(errors[1].ToString(), "r.json: /actions/0/unit/type: unknown type \"Walk\"");
}

}  // namespace
