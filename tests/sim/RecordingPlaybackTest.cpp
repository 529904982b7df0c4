/*
 * Checks playback in layers: pose tracks blend between keys, step tracks hold a value until the
 * next key, and the player writes both into a table of device states and passes due actions to a
 * sink. The track tests evaluate keys built by hand. The player tests take a recording parsed from
 * JSON or filled in code, call Advance with a series of times, and read back what the player set.
 * Where the player or a carried place is meant to save searching, the plain search from the start
 * serves as the reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/DeviceStateTable.h"
#include "sim/EventLog.h"
#include "sim/Recording.h"
#include "sim/RecordingLoader.h"
#include "sim/RecordingPlayer.h"
#include "tovra/platform/engine/Log.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using sim::Device;

// The dot product of two unit quaternions is the cosine of half the angle between them. For a
// quarter turn it is 0.707, whose arc cosine is 45 degrees, doubled to 90. The absolute value
// makes a quaternion and its negative count as the same rotation, and the clamp keeps rounding
// just above 1 from turning into NaN.
float AngleBetween(Quaternion a, Quaternion b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(PoseTrack, InterpolatesPositionLinearlyAndRotationAlongTheShortArc) {
    sim::PoseTrack track;
    track.keys = {
        {1.0, {Vector3(0, 1, 0), engine::maths::Euler(0, 0, 0)}},
        {3.0, {Vector3(4, 1, -2), engine::maths::Euler(0, 90, 0)}},
        // Two keys at one time: a jump; the later one holds from then on.
        {3.0, {Vector3(10, 0, 0), engine::maths::Euler(0, 350, 0)}},
        {5.0, {Vector3(10, 0, 0), engine::maths::Euler(0, 10, 0)}},
    };
    struct Case {
        double time;
        Vector3 position;
        // Below 0: not checked (nlerp is exact only halfway and at the keys).
        float yaw;
    };
    // 1.5 is a quarter of the way from 1 to 3, so x is 0.25 * 4 = 1 and z is -0.5. At 2.999 the
    // track still heads for the first of the two keys at 3; the jump to the second happens at 3
    // itself.
    const Case cases[] = {
        {0.0, {0, 1, 0}, 0},  // before the first key: the first holds
        {1.5, {1, 1, -0.5f}, -1},
        {2.0, {2, 1, -1}, 45},  // nlerp of 90 degrees at one half is exactly halfway
        {2.999, {3.998f, 1, -1.999f}, -1},
        {3.0, {10, 0, 0}, 350},
        {4.0, {10, 0, 0}, 0},   // 350 to 10 turns through 0, the shorter way
        {9.0, {10, 0, 0}, 10},  // after the last key: the last holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const sim::Pose pose = track.Evaluate(c.time);
        EXPECT_NEAR(glm::distance(pose.position, c.position), 0, 1e-4f);
        // A negative yaw marks a time at which only position and length are checked.
        if (c.yaw >= 0) {
            EXPECT_NEAR(AngleBetween(pose.rotation, engine::maths::Euler(0, c.yaw, 0)), 0, 0.05f);
        }
        // Checked at every time, since a plain blend of two unit quaternions is too short: halfway
        // through 90 degrees its length is about 0.92 until it is normalised.
        EXPECT_NEAR(glm::length(pose.rotation), 1, 1e-6f);
    }
    // A track without keys gives the zero position instead of reading a key that is not there.
    EXPECT_EQ(sim::PoseTrack{}.Evaluate(1).position, Vector3(0, 0, 0));
}

TEST(PoseTrack, BlendsKeysAtTheEdgeOfTheFloatRangeWithoutOverflowing) {
    const float most = std::numeric_limits<float>::max();
    sim::PoseTrack track;
    // The keys lie so far apart that their difference is beyond the largest float. A blend of the
    // form a + (b - a) * t would reach infinity on the way, though each result fits.
    track.keys = {{0.0, {Vector3(3e38f, most, -most), engine::maths::Identity()}},
                  {4.0, {Vector3(-3e38f, -most, most), engine::maths::Identity()}}};
    for (double time : {0.5, 1.0, 2.0, 3.0, 3.999}) {
        SCOPED_TRACE(time);
        const Vector3 position = track.Evaluate(time).position;
        // x falls from 3e38 to -3e38 in 4 seconds, so at 1 s it is 1.5e38 and at 3 s -1.5e38. The
        // sum is done in double, and the tolerance is a millionth of the largest value.
        const float expected = static_cast<float>(3e38 * (1 - time / 2));
        EXPECT_NEAR(position.x, expected, 3e32f);
        EXPECT_TRUE(std::isfinite(position.y) && std::isfinite(position.z));
        // The keys of y and z mirror each other, so the blends must be exactly opposite, without a
        // tolerance.
        EXPECT_EQ(position.y, -position.z);
    }
}

TEST(StepTrack, HoldsEachValueUntilTheNextKey) {
    sim::StepTrack<float> track;
    track.keys = {{1.0, 0.5f}, {2.0, 1.0f}, {2.0, 0.25f}, {4.0, 0.0f}};
    // The second argument is what the track gives before its first key. -1 is not the value of any
    // key, so it can come only from there.
    EXPECT_EQ(track.Evaluate(0.999, -1.0f), -1.0f);
    EXPECT_EQ(track.Evaluate(1.0, -1.0f), 0.5f);
    EXPECT_EQ(track.Evaluate(1.999, -1.0f), 0.5f);
    EXPECT_EQ(track.Evaluate(2.0, -1.0f), 0.25f);  // of keys at one time the last wins
    EXPECT_EQ(track.Evaluate(100, -1.0f), 0.0f);
    // With no keys at all, the fallback holds at every time.
    EXPECT_EQ(sim::StepTrack<bool>{}.Evaluate(5, true), true);
}

// The player carries each track's place from frame to frame: going forward it must land where a
// search from the start lands, over jumps and steps of several keys, and a time that goes back
// must search again.
TEST(KeysUpTo, CarriedPlaceFindsWhatASearchFinds) {
    sim::StepTrack<float> steps;
    steps.keys = {{1.0, 0.5f}, {2.0, 1.0f}, {2.0, 0.25f}, {2.5, 2.0f}, {4.0, 0.0f}};
    sim::PoseTrack poses;
    // The same times and values as a pose track, so both kinds of track are led over the same
    // double key.
    for (const auto& key : steps.keys) {
        poses.keys.push_back({key.time, {Vector3(key.value, 0, 0), engine::maths::Identity()}});
    }
    // Each track needs a place of its own, kept between calls and starting at the first key.
    std::size_t stepPlace = 0, posePlace = 0;
    // The list holds a repeated time, single steps and leaps: from 0.0 to 2.0 near the end, three
    // keys are passed at once, two of them at the same time. 9.0 to 1.5 and 1.5 to 0.0 go back.
    for (double time : {0.0, 0.5, 1.0, 1.0, 1.5, 2.0, 2.2, 3.9, 4.0, 9.0, 1.5, 0.0, 2.0, 2.6}) {
        SCOPED_TRACE(time);
        // Left the call with a carried place, right the same call without one, which searches
        // anew.
        EXPECT_EQ(steps.Evaluate(time, -1.0f, stepPlace), steps.Evaluate(time, -1.0f));
        EXPECT_EQ(poses.Evaluate(time, posePlace).position, poses.Evaluate(time).position);
    }
    std::size_t emptyPlace = 0;
    EXPECT_EQ(sim::PoseTrack{}.Evaluate(1, emptyPlace).position, Vector3(0, 0, 0));
}

// Keeps just the operation of each action, in the order of the calls, so a test has to give its
// actions different operations to tell them apart.
class ActionList : public sim::ActionSink {
public:
    void Perform(const sim::RecordedAction& action) override {
        performed.push_back(action.operation);
    }
    std::vector<std::string> performed;
};

// Returns a value, so it cannot use a fatal assert. A failed load is recorded as a failure and the
// caller goes on with an empty recording, not an empty optional.
sim::Recording Parse(const std::string& text) {
    sim::FileErrors errors;
    auto recording = sim::RecordingLoader().Load(text, "r.json", errors);
    EXPECT_TRUE(recording) << (errors.empty() ? "" : errors[0].ToString());
    return recording.value_or(sim::Recording{});
}

TEST(RecordingPlayer, DrivesConnectedDevicesAndReportsConnectionEdges) {
    const sim::Recording recording = Parse(R"({
        "duration": 10,
        "devices": {
            "head": {"poses": [{"time": 0, "position": [0, 1.6, 0], "rotation": [0, 0, 0]},
                               {"time": 2, "position": [0, 1.8, 0], "rotation": [0, 0, 0]}]},
            "left": {
                "events": [{"time": 3, "event": "disconnect"}, {"time": 5, "event": "connect"}],
                "inputs": {"gripButton": [{"time": 1, "value": true}],
                           "trigger": [{"time": 1, "value": 0.75}],
                           "primary2DAxis": [{"time": 1, "value": [0.5, -0.5]}]}
            }
        }
    })");
    sim::DeviceStateTable devices;
    sim::EventLog events;
    // The recording has no actions, so the player gets no sink; the event log is what this test
    // reads.
    sim::RecordingPlayer player(recording, devices, nullptr, &events);

    player.Advance(1.0);
    // Both references are taken once and read again after later frames, so they show the table's
    // current state, not a copy of this frame.
    const sim::DeviceState& head = devices.State(Device::Head);
    const sim::DeviceState& left = devices.State(Device::LeftHand);
    EXPECT_TRUE(head.connected);
    // Halfway between the keys at 0 and 2, so 1.7. The left hand's keys are at exactly 1 and
    // already apply.
    EXPECT_NEAR(head.position.y, 1.7f, 1e-6f);
    EXPECT_TRUE(left.buttons[sim::Index(xr::FeatureUsage::GripButton)]);
    EXPECT_EQ(left.axes[sim::Index(xr::FeatureUsage::Trigger)], 0.75f);
    EXPECT_EQ(left.sticks[sim::Index(xr::FeatureUsage::Primary2DAxis)],
              engine::Vector2(0.5f, -0.5f));
    // A device the recording does not name is never connected.
    EXPECT_EQ(devices.State(Device::RightHand).connects, 0);

    player.Advance(1.5);
    player.Advance(3.0);
    EXPECT_FALSE(left.connected);
    // The button's track still says pressed, as its one key is never followed by a release; the
    // disconnect itself clears the state.
    EXPECT_FALSE(left.buttons[sim::Index(xr::FeatureUsage::GripButton)]);
    player.Advance(4.0);
    player.Advance(5.0);
    EXPECT_TRUE(left.connected);
    // The state is set again on the frame the device comes back.
    EXPECT_TRUE(left.buttons[sim::Index(xr::FeatureUsage::GripButton)]);
    // The first frame counts as a connect, and the return at 5 is the second.
    EXPECT_EQ(left.connects, 2);
    EXPECT_EQ(left.disconnects, 1);
    EXPECT_EQ(head.connects, 1);

    std::vector<std::string> lines;
    for (const sim::Event& event : events.Events()) {
        lines.push_back(sim::EventLog::JsonLine(event));
    }
    // The test gives the log no time or frame, so each line says 0 and what counts is the order:
    // head before left on the first frame, then the left hand's gap.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"time":0,"frame":0,"event":"connect","device":"head"})",
                         R"({"time":0,"frame":0,"event":"connect","device":"left"})",
                         R"({"time":0,"frame":0,"event":"disconnect","device":"left"})",
                         R"({"time":0,"frame":0,"event":"connect","device":"left"})",
                     }));
}

// The player keeps each value until its track's next key: frame by frame, over keys that fall
// between frames, on a key's time and after a step back, what it sets is what the track says.
TEST(RecordingPlayer, SetsWhatEachTrackSaysFrameByFrame) {
    sim::Recording recording;
    sim::DeviceTrack& right = recording.Track(Device::RightHand);
    // Set by hand, as no loader does it here.
    right.present = true;
    auto& grip = right.buttons[sim::Index(xr::FeatureUsage::GripButton)];
    // At 90 frames a second, frame 45 is at 0.5, 46 at about 0.511 and 47 at about 0.522, so each
    // of the first three keys shows for a single frame. Of the two keys at 1.0 the later wins, and
    // the button stays pressed.
    grip.keys = {{0.5, true}, {0.51, false}, {0.52, true}, {1.0, false}, {1.0, true}, {2.0, false}};
    auto& trigger = right.axes[sim::Index(xr::FeatureUsage::Trigger)];
    trigger.keys = {{0.25, 0.5f}, {0.3, 0.75f}, {1.5, 0.0f}};
    auto& stick = right.sticks[sim::Index(xr::FeatureUsage::Primary2DAxis)];
    stick.keys = {{0.1, {1, 0}}, {1.9, {0, -1}}};
    sim::DeviceStateTable devices;
    sim::RecordingPlayer player(recording, devices);
    const sim::DeviceState& state = devices.State(Device::RightHand);
    std::vector<double> times;
    // Frame 200 is at about 2.22 s, past the last key of every track.
    for (int frame = 0; frame <= 200; ++frame) {
        times.push_back(frame / 90.0);
    }
    // Steps back onto a key, then between two keys, then before all of them, and forward again
    // with one time repeated.
    times.insert(times.end(), {1.0, 0.505, 0.0, 0.52, 1.5, 1.5, 3.0});
    for (double time : times) {
        SCOPED_TRACE(time);
        player.Advance(time);
        EXPECT_EQ(state.buttons[sim::Index(xr::FeatureUsage::GripButton)],
                  grip.Evaluate(time, false));
        EXPECT_EQ(state.axes[sim::Index(xr::FeatureUsage::Trigger)], trigger.Evaluate(time, 0.0f));
        EXPECT_EQ(state.sticks[sim::Index(xr::FeatureUsage::Primary2DAxis)],
                  stick.Evaluate(time, engine::Vector2(0, 0)));
    }
}

TEST(RecordingPlayer, NeverSetsAValueThatIsNotFiniteAndLogsTheFirstOfEachDevice) {
    // Made in code: the loader and the blend never give such values, the player still checks.
    sim::Recording recording;
    recording.duration = 3;
    sim::DeviceTrack& head = recording.Track(Device::Head);
    head.present = true;
    // Position is blended, so the bad key at 2 spoils each time after 1: the frame at 1.5 is the
    // first to be refused.
    head.poses.keys = {{0, {Vector3(0, 1.6f, 0), engine::maths::Identity()}},
                       {1, {Vector3(0, 1.6f, 0), engine::maths::Identity()}},
                       {2, {Vector3(NAN, 1.6f, 0), engine::maths::Identity()}}};
    sim::DeviceTrack& left = recording.Track(Device::LeftHand);
    left.present = true;
    // A step track does not blend, so the infinity arrives only at 2 and the frame at 1.5 is still
    // good.
    left.axes[sim::Index(xr::FeatureUsage::Trigger)].keys = {{0, 0.5f}, {2, INFINITY}};
    sim::DeviceStateTable devices;
    sim::RecordingPlayer player(recording, devices);
    engine::LogCapture log;
    for (double time : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5}) {
        player.Advance(time);
    }
    EXPECT_EQ(devices.State(Device::Head).position, Vector3(0, 1.6f, 0));
    EXPECT_EQ(devices.State(Device::LeftHand).axes[sim::Index(xr::FeatureUsage::Trigger)], 0.5f);
    // The head is refused at 1.5, 2 and 2.5 and the left hand at 2 and 2.5, yet each has one line,
    // for its first time.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "Recording: the head device's pose at 1.5 s is not finite and was not set; the "
                  "device keeps its last value",
                  "Recording: the left device's axis value at 2 s is not finite and was not set; "
                  "the device keeps its last value"}));
}

TEST(RecordingPlayer, PerformsEachActionOnceWhenItsTimeComes) {
    const sim::Recording recording = Parse(R"({
        "duration": 10,
        "actions": [
            {"time": 1, "action": "invoke", "object": "A", "component": "C", "operation": "first"},
            {"time": 1, "action": "invoke", "object": "A", "component": "C", "operation": "second"},
            {"time": 2.5, "action": "invoke", "object": "A", "component": "C", "operation": "third"}
        ]
    })");
    sim::DeviceStateTable devices;
    ActionList actions;
    sim::RecordingPlayer player(recording, devices, &actions);
    player.Advance(0.5);
    EXPECT_TRUE(actions.performed.empty());
    player.Advance(1.0);
    // Both are due on the same frame and run in the order of the file.
    EXPECT_EQ(actions.performed, (std::vector<std::string>{"first", "second"}));
    player.Advance(2.0);
    // The frame leaps from 2.0 to 7.0 over the action at 2.5: it is performed late, not dropped,
    // and the earlier two are not repeated.
    player.Advance(7.0);
    EXPECT_EQ(actions.performed, (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace
