/*
 * Checks the events that the press, release, held and timeout sources raise, frame by frame. Most
 * cases are rows of a table: a pattern string drives a simulated controller, one character a
 * frame, while a component polls the property and records the letters raised in that frame. A
 * source spends its first update listing devices and reads from the next one on, which is why the
 * first events come at frame 1 or later. The separate tests cover defaults, independent edges, the
 * clock used, a bad mode, and starting and disposing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/tovra/input/InputTestSupport.h"
#include "tovra/input/InputXRButtonHeld.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/input/InputXRButtonRelease.h"
#include "tovra/input/InputXRButtonTimeout.h"
#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/engine/Log.h"

namespace tovra {
namespace {

using Mode = InputXRButtonTimeout::Mode;

// Owns a button input property and polls it once a frame, as a unit or a trigger does,
// keeping the events of the latest frame in the order they were raised.
class Poller : public engine::Component {
public:
    // Callbacks are registered on the member after the move, not on the parameter. They capture
    // this, so they write into the component that owns the property.
    explicit Poller(characters::InputPropertyButton property) : input(std::move(property)) {
        input.RegisterStart([this] { frameEvents += 'S'; });
        input.RegisterCancel([this] { frameEvents += 'C'; });
        input.RegisterPerform([this] { frameEvents += 'P'; });
    }
    void Awake() override { input.OnStartup(characters::InputContext{&GetScene()}); }
    void Update() override {
        // Cleared before polling, so the string holds this frame's events alone and a quiet frame
        // leaves it empty.
        frameEvents.clear();
        input.OnUpdate();
    }
    void OnDestroy() override { input.OnDispose(); }

    characters::InputPropertyButton input;
    std::string frameEvents;
};

// Create takes only the button, so mode and duration are set on the source inside the property,
// before anything starts it.
characters::InputPropertyButton Timeout(Mode mode, float duration) {
    characters::InputPropertyButton property = InputXRButtonTimeout::Create(XRButtons::GripButton);
    auto* source = dynamic_cast<InputXRButtonTimeout*>(property.Source());
    source->m_Mode = mode;
    source->m_Duration = duration;
    return property;
}

// Builds a pattern with one long run in the middle: Frames("..", 8, 'X', "..") is "..XXXXXXXX..",
// with the press on frame 2 and the release on frame 10. The tail may itself be a call, which
// gives two presses.
std::string Frames(const std::string& head, int count, char state, const std::string& tail = "") {
    return head + std::string(static_cast<std::size_t>(count), state) + tail;
}

struct ButtonCase {
    const char* name;
    // A factory rather than a ready property, because the test parameter is const and each run
    // needs a property of its own to hand to the poller.
    std::function<characters::InputPropertyButton()> make;
    // One character a frame, applied before the frame runs: '-' no device yet, '.' up,
    // 'X' down, '!' the device goes away, '+' a new right device connects, with the button down.
    std::string pattern;
    // Events raised by frame ('S'tart, 'C'ancel, 'P'erform in raise order); every other frame
    // raises nothing.
    std::map<int, std::string> events;
    float frameSeconds = 0.1f;
    float timeScale = 1.0f;
};

class InputButtonsTest : public testing::InputFixture,
                         public ::testing::WithParamInterface<ButtonCase> {
protected:
    // Runs the pattern and answers the events of every frame.
    std::vector<std::string> Run(const ButtonCase& test) {
        scene.GetClock().SetTimeScale(test.timeScale);
        Poller& poller = scene.CreateObject("Poller").AddComponent<Poller>(test.make());
        xr::SimulatedDevice* device = nullptr;
        std::vector<std::string> raised;
        for (char state : test.pattern) {
            if (state == '!') {
                // Needs a '.' or 'X' earlier in the pattern, since that is what connects the
                // device this pointer refers to.
                Registry().Disconnect(*device);
            } else if (state == '+') {
                // The new device is deliberately not stored in device. In ".XX!+X" the last 'X'
                // therefore sets the button on the first, disconnected controller, while the
                // second one has been held down since frame 4, and still no event may follow.
                ConnectRight("Second Right Controller").Set(xr::CommonUsages::gripButton, true);
            } else if (state != '-') {
                // The first '.' or 'X' connects the controller, so each leading '-' is a frame in
                // which the source finds nothing to list.
                if (device == nullptr) {
                    device = &ConnectRight();
                }
                device->Set(xr::CommonUsages::gripButton, state == 'X');
            }
            // The state is already set when the frame runs, so character n of the pattern decides
            // the events of frame n.
            scene.Step(test.frameSeconds);
            raised.push_back(poller.frameEvents);
        }
        return raised;
    }
};

TEST_P(InputButtonsTest, RaisesTheEventsOfEachFrame) {
    const ButtonCase& test = GetParam();
    std::vector<std::string> raised = Run(test);
    for (std::size_t frame = 0; frame < raised.size(); ++frame) {
        // A frame missing from the map must be silent, so unexpected events fail as well as absent
        // ones.
        auto expected = test.events.find(static_cast<int>(frame));
        EXPECT_EQ(raised[frame], expected == test.events.end() ? "" : expected->second)
            << "frame " << frame << " of " << test.pattern;
    }
}

const auto kPress = [] { return InputXRButtonPress::Create(XRButtons::GripButton); };
const auto kRelease = [] { return InputXRButtonRelease::Create(XRButtons::GripButton); };
const auto kHeld = [] { return InputXRButtonHeld::Create(XRButtons::GripButton); };

// Timeout cases count from the frame that reads the press, and the elapsed time must exceed
// m_Duration. Released after 3 frames of 0.1 s, 0.3 is not above 0.5 and the press cancels; after
// 8 frames, 0.8 is, and it performs. In OnTimeout with frames of 0.125 s, a press on frame 1
// reaches exactly 0.5 on frame 5 and 0.625 on frame 6, so it performs on frame 6, and the later
// release raises nothing. A duration of -1 is exceeded at once, since 0 > -1, hence "SP" in one
// frame.
INSTANTIATE_TEST_SUITE_P(
    Sources, InputButtonsTest,
    ::testing::Values(
        // The first frame only fetches, so the first read is frame 1.
        ButtonCase{"PressAlreadyHeldAtTheFirstRead", kPress, "XXX..XX.", {{1, "SP"}, {5, "SP"}}},
        ButtonCase{"PressWithNoDeviceUntilFrame3", kPress, "---XX.", {{4, "SP"}}},
        ButtonCase{
            "PressIgnoresADeviceConnectedAfterTheFirstWentAway", kPress, ".XX!+X", {{1, "SP"}}},
        ButtonCase{
            "HeldForFourFrames", kHeld, "..XXXX..", {{2, "SP"}, {3, "P"}, {4, "P"}, {5, "P"}}},
        ButtonCase{"HeldDeviceGoesAway", kHeld, ".XX!.", {{1, "SP"}, {2, "P"}}},
        ButtonCase{"Release", kRelease, ".XXX..X.", {{4, "SP"}, {7, "SP"}}},
        ButtonCase{"ReleaseWhenTheDeviceGoesAway", kRelease, ".XX!.", {{3, "SP"}}},
        ButtonCase{"NoDeviceAtAll", kHeld, "------", {}},
        ButtonCase{"OnReleaseKeyReleasedAfter0.3s",
                   [] { return Timeout(Mode::OnReleaseKey, 0.5f); },
                   "..XXX..",
                   {{2, "S"}, {5, "C"}}},
        ButtonCase{"OnReleaseKeyReleasedAfter0.8s",
                   [] { return Timeout(Mode::OnReleaseKey, 0.5f); },
                   Frames("..", 8, 'X', ".."),
                   {{2, "S"}, {10, "P"}}},
        // Quarter seconds are exact in binary: the press lasts exactly m_Duration.
        ButtonCase{"OnReleaseKeyReleasedAfterExactly0.5s",
                   [] { return Timeout(Mode::OnReleaseKey, 0.5f); },
                   ".XX.X.",
                   {{1, "S"}, {3, "C"}, {4, "S"}, {5, "C"}},
                   0.25f},
        ButtonCase{"OnReleaseKeyDeviceGoesAwayAfter0.7s",
                   [] { return Timeout(Mode::OnReleaseKey, 0.5f); },
                   Frames(".", 7, 'X', "!."),
                   {{1, "S"}, {8, "P"}}},
        ButtonCase{"OnReleaseKeyDeviceGoesAwayAfter0.2s",
                   [] { return Timeout(Mode::OnReleaseKey, 0.5f); },
                   ".XX!.",
                   {{1, "S"}, {3, "C"}}},
        ButtonCase{"OnTimeoutHeldFor2sTwice",
                   [] { return Timeout(Mode::OnTimeout, 0.5f); },
                   Frames(".", 16, 'X', Frames("..", 8, 'X', ".")),
                   {{1, "S"}, {6, "P"}, {19, "S"}, {24, "P"}},
                   0.125f},
        ButtonCase{"OnTimeoutReleasedAfter0.3s",
                   [] { return Timeout(Mode::OnTimeout, 0.5f); },
                   "..XXX..",
                   {{2, "S"}, {5, "C"}}},
        ButtonCase{"OnTimeoutWhileTheTimeScaleIs0",
                   [] { return Timeout(Mode::OnTimeout, 0.5f); },
                   Frames(".", 8, 'X', "."),
                   {{1, "S"}, {6, "P"}},
                   0.125f,
                   0.0f},
        // The timeout is tested on the press frame as well.
        ButtonCase{"OnTimeoutWithANegativeDurationPerformsOnThePressFrame",
                   [] { return Timeout(Mode::OnTimeout, -1.0f); },
                   "-.XX.",
                   {{2, "SP"}},
                   0.125f}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "0.3s"
        // becomes "0_3s".
        std::string name = info.param.name;
        for (char& c : name) {
            if (c == '.') {
                c = '_';
            }
        }
        return name;
    });

using InputButtonSourcesTest = testing::InputFixture;

TEST_F(InputButtonSourcesTest, CreateWrapsANewRightHandSourceForTheButton) {
    const std::vector<std::function<characters::InputPropertyButton(XRButtons)>> creators = {
        &InputXRButtonPress::Create, &InputXRButtonRelease::Create, &InputXRButtonHeld::Create,
        &InputXRButtonTimeout::Create};
    for (const auto& create : creators) {
        characters::InputPropertyButton property = create(XRButtons::SecondaryButtonTouch);
        // Casting to the shared base lets one loop check the fields that all four kinds of source
        // have in common.
        auto* source = dynamic_cast<InputXRButton*>(property.Source());
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->m_Button, XRButtons::SecondaryButtonTouch);
        EXPECT_EQ(source->controller, WhichController::Right);
        EXPECT_TRUE(source->inputDevices.empty());
    }
    characters::InputPropertyButton property = InputXRButtonTimeout::Create(XRButtons::Menu);
    auto* timeout = dynamic_cast<InputXRButtonTimeout*>(property.Source());
    EXPECT_EQ(timeout->m_Mode, Mode::OnReleaseKey);
    EXPECT_EQ(timeout->m_Duration, 0.5f);
    // Created but never started or polled, so these are the values a source holds before its first
    // press.
    EXPECT_FALSE(timeout->IsFired());
    EXPECT_EQ(timeout->PressTime(), -999.0f);
}

TEST_F(InputButtonSourcesTest, TwoSourcesOnTheSameButtonKeepTheirOwnEdges) {
    // The second source starts polling a frame later, so it fetches while the first reads.
    xr::SimulatedDevice& device = ConnectRight();
    // The first source is polled by all three steps, the second by the last two. In step 2 the
    // first reads the press while the second only lists devices. In step 3 the first sees no
    // change, while the second makes its first read with the button down and counts that as a
    // press. An edge state shared between them would lose the second "SP".
    Poller& first = scene.CreateObject("First").AddComponent<Poller>(
        InputXRButtonPress::Create(XRButtons::GripButton));
    scene.Step(0.1f);
    Poller& second = scene.CreateObject("Second").AddComponent<Poller>(
        InputXRButtonPress::Create(XRButtons::GripButton));
    device.Set(xr::CommonUsages::gripButton, true);
    scene.Step(0.1f);
    EXPECT_EQ(first.frameEvents, "SP");
    EXPECT_EQ(second.frameEvents, "");
    scene.Step(0.1f);
    EXPECT_EQ(first.frameEvents, "");
    EXPECT_EQ(second.frameEvents, "SP");
}

TEST_F(InputButtonSourcesTest, TheTimeoutTakesThePressTimeFromTheUnscaledClock) {
    scene.GetClock().SetTimeScale(0.0f);
    ConnectRight().Set(xr::CommonUsages::gripButton, true);
    Poller& poller =
        scene.CreateObject("Poller").AddComponent<Poller>(Timeout(Mode::OnTimeout, 0.5f));
    // Fetched through the poller because the property was moved into it; the property keeps the
    // source.
    auto* source = dynamic_cast<InputXRButtonTimeout*>(poller.input.Source());
    scene.Step(0.25f);
    scene.Step(0.25f);
    // The first step lists the device and the second reads the press, at an unscaled time of 0.25
    // + 0.25 = 0.5. The scaled clock stands at 0 throughout, as the last check confirms.
    EXPECT_EQ(source->PressTime(), 0.5f);
    EXPECT_FALSE(source->IsFired());
    scene.Step(0.25f);
    scene.Step(0.25f);
    EXPECT_FALSE(source->IsFired());  // exactly 0.5 s is not yet more than m_Duration
    scene.Step(0.25f);
    // The fifth step ends at 1.25, which is 0.75 after the press and so above 0.5. The 'S' belongs
    // to the second step and was cleared since.
    EXPECT_EQ(poller.frameEvents, "P");
    EXPECT_TRUE(source->IsFired());
    EXPECT_EQ(scene.GetClock().Time(), 0.0f);
}

TEST_F(InputButtonSourcesTest, AModeOutsideItsValuesFailsOnEveryFrameThatReadsADevice) {
    ConnectRight().Set(xr::CommonUsages::gripButton, true);
    // Polled by hand instead of through a Poller, so the exception arrives in this test and not
    // inside a scene step.
    characters::InputPropertyButton property = Started(Timeout(static_cast<Mode>(2), 0.5f));
    std::string raised;
    property.RegisterStart([&raised] { raised += 'S'; });
    property.RegisterPerform([&raised] { raised += 'P'; });
    property.RegisterCancel([&raised] { raised += 'C'; });

    EXPECT_NO_THROW(property.OnUpdate());  // fetches only
    // Two rounds show that a failed frame does not use up the press: the next update reaches the
    // mode again and throws the same error.
    for (int frame = 0; frame < 2; ++frame) {
        try {
            property.OnUpdate();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "m_Mode: 2 is not a value of InputXRButtonTimeout::Mode");
        }
    }
    // The button is held throughout, yet not even a start is raised, so the mode is rejected
    // before any event goes out.
    EXPECT_EQ(raised, "");
}

TEST_F(InputButtonSourcesTest, ASourceReadsOnlyBetweenItsStartAndItsDisposal) {
    ConnectRight().Set(xr::CommonUsages::gripButton, true);
    characters::InputPropertyButton property = InputXRButtonHeld::Create(XRButtons::GripButton);
    std::string raised;
    property.RegisterPerform([&raised] { raised += 'P'; });
    // Never started: no scene whose devices it could list.
    for (int frame = 0; frame < 3; ++frame) {
        property.OnUpdate();
    }
    // A held source performs on each read with the button down, so three silent updates mean that
    // nothing was read.
    EXPECT_EQ(raised, "");
    property.OnStartup(characters::InputContext{&scene});
    property.OnUpdate();  // fetches
    property.OnUpdate();
    EXPECT_EQ(raised, "P");
    // Disposed, it forgets its scene; it reads the device it listed, but lists none again.
    property.OnDispose();
    EXPECT_FALSE(property.Source()->IsStarted());
}

}  // namespace
}  // namespace tovra
