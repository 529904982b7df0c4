/*
 * Checks the conditions that test a button edge, a held button or an axis value at the moment they
 * are evaluated. Unlike the polled sources, a condition lists devices and reads in the same
 * evaluation, and it measures an edge against its own previous evaluation, however long ago that
 * was. Most button tests play a short script that alternates changes to the trigger button with
 * evaluations and compare the string of results. The rest cover a missing or departed device, axis
 * comparison and summaries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tovra/input/InputTestSupport.h"
#include "tovra/input/ConditionXRAxis.h"
#include "tovra/input/ConditionXRButtonHeldDown.h"
#include "tovra/input/ConditionXRButtonPress.h"
#include "tovra/input/ConditionXRButtonRelease.h"
#include "tovra/platform/characters/Args.h"
#include "tovra/platform/characters/CompareNumber.h"

namespace tovra {
namespace {

class InputConditionsTest : public testing::InputFixture {
protected:
    // Plays a script against condition: 'x' presses the trigger button, 'o' lets it go, 'e'
    // evaluates; answers one '1' or '0' per evaluation.
    std::string Play(characters::Condition& condition, const std::string& script) {
        // Any other character is skipped, so the spaces in a script only group its steps for the
        // reader. "oe xo e x e" holds three evaluations and answers three digits.
        std::string results;
        for (char step : script) {
            if (step == 'x' || step == 'o') {
                device->Set(xr::CommonUsages::triggerButton, step == 'x');
            } else if (step == 'e') {
                results += condition.Check(args) ? '1' : '0';
            }
        }
        return results;
    }

    // The base fixture is set up first, because connecting a device and creating the script object
    // both use what it provides.
    void SetUp() override {
        InputFixture::SetUp();
        device = &ConnectRight();
        // The script runs on an object of the scene, whose devices the conditions read.
        args = characters::Args(&scene.CreateObject("Script"));
    }

    xr::SimulatedDevice* device = nullptr;
    characters::Args args;
};

template <class C>
std::unique_ptr<C> On(XRButtons button) {
    auto condition = std::make_unique<C>();
    condition->button = button;
    return condition;
}

TEST_F(InputConditionsTest, ButtonEdgesAreMeasuredBetweenEvaluations) {
    struct Case {
        const char* name;
        std::unique_ptr<characters::Condition> condition;
        const char* script;
        const char* results;
    };
    // Filled with push_back because a Case owns its condition through a unique_ptr and can only be
    // moved; a braced list would have to copy its elements.
    std::vector<Case> cases;
    // Evaluated once a frame: true on exactly the frame the button went down.
    cases.push_back({"press every frame", On<ConditionXRButtonPress>(XRButtons::TriggerButton),
                     "oe xe e e oe e xe", "0100001"});
    // Evaluated rarely: a press and release both between two evaluations are missed.
    cases.push_back({"press rarely", On<ConditionXRButtonPress>(XRButtons::TriggerButton),
                     "oe xo e x e", "001"});
    // The second evaluation finds the button as the first one left it and answers false, so two
    // checks of one condition in the same frame do not both see the press.
    cases.push_back({"press twice a frame", On<ConditionXRButtonPress>(XRButtons::TriggerButton),
                     "oe xee", "010"});
    // The first evaluation already reads, so a button held then counts as just pressed.
    cases.push_back({"press held at the first evaluation",
                     On<ConditionXRButtonPress>(XRButtons::TriggerButton), "xe e", "10"});
    // With no earlier evaluation there is no down state to fall from, so a button that is up at
    // first is not a release.
    cases.push_back({"release first evaluated up",
                     On<ConditionXRButtonRelease>(XRButtons::TriggerButton), "oe e", "00"});
    // The first evaluation records the button as down without reporting anything; the third sees
    // it up and is the only one to answer true.
    cases.push_back({"release first evaluated down",
                     On<ConditionXRButtonRelease>(XRButtons::TriggerButton), "xe e oe e", "0010"});
    // Both evaluations find the button down, so the release and new press between them leave no
    // trace.
    cases.push_back({"release missed between evaluations",
                     On<ConditionXRButtonRelease>(XRButtons::TriggerButton), "xe ox e", "00"});
    cases.push_back({"held down", On<ConditionXRButtonHeldDown>(XRButtons::TriggerButton),
                     "oe xe e oe", "0110"});
    cases.push_back(
        {"another button", On<ConditionXRButtonHeldDown>(XRButtons::GripButton), "xe", "0"});
    for (Case& test : cases) {
        // Every case runs against a registry holding one newly connected right device. The member
        // has to be pointed at it, because Play presses the button through that pointer.
        Registry().Clear();
        device = &ConnectRight();
        EXPECT_EQ(Play(*test.condition, test.script), test.results) << test.name;
    }
}

TEST_F(InputConditionsTest, ADeviceThatWentAwayReadsAsUp) {
    ConditionXRButtonPress press;
    press.button = XRButtons::TriggerButton;
    ConditionXRButtonRelease release;
    release.button = XRButtons::TriggerButton;
    ConditionXRButtonHeldDown held;
    held.button = XRButtons::TriggerButton;
    std::string results = Play(press, "xe");
    results += Play(release, "e");
    results += Play(held, "e");
    // The release condition is evaluated here although it answers 0: this evaluation records the
    // button as down, which the edge after the disconnect depends on.
    EXPECT_EQ(results, "101");
    Registry().Disconnect(*device);
    // With the device gone the button reads as up. The press stays 0, the release answers 1 once
    // and then 0, and the held condition answers 0, giving "0100".
    results = Play(press, "e");
    results += Play(release, "ee");
    results += Play(held, "e");
    EXPECT_EQ(results, "0100");
}

TEST_F(InputConditionsTest, WithoutADeviceOfTheHandTheResultIsFalseUntilOneConnects) {
    ConditionXRButtonHeldDown held;
    held.controller = WhichController::Left;
    ConditionXRButtonRelease release;
    release.controller = WhichController::Left;
    ConditionXRAxis axis;  // equal to 0, which a missing hand must not pass for
    axis.controller = WhichController::Left;
    // Repeated so that an empty result is shown not to be final: the list stays empty and the next
    // evaluation looks for a device again.
    for (int evaluation = 0; evaluation < 2; ++evaluation) {
        EXPECT_FALSE(held.Run(args));
        EXPECT_FALSE(release.Run(args));
        EXPECT_FALSE(axis.Run(args));
        EXPECT_TRUE(held.inputDevices.empty());
    }
    ConnectLeft().Set(xr::CommonUsages::gripButton, true);
    // The grip is enough because no button was chosen above, and the grip is what the condition
    // reads by default. The axis now passes too, since a connected hand with a centred stick
    // really does read 0.
    EXPECT_TRUE(held.Run(args));
    EXPECT_TRUE(axis.Run(args));
}

TEST_F(InputConditionsTest, AxisComparesTheReadValueOnTheLeft) {
    ConditionXRAxis axis;
    EXPECT_EQ(axis.Summary(), "JoystickX = 0");
    // The default condition compares the stick's x alone, so a y of 0.7 does not matter. A
    // deviation of 0.0001 already fails, while -0.0 equals 0 and passes.
    const std::vector<std::pair<engine::Vector2, bool>> defaults = {{{0.0f, 0.7f}, true},
                                                                    {{0.3f, 0.0f}, false},
                                                                    {{0.0001f, 0.0f}, false},
                                                                    {{-0.0f, 0.0f}, true}};
    for (const auto& [stick, expected] : defaults) {
        device->Set(xr::CommonUsages::primary2DAxis, stick);
        EXPECT_EQ(axis.Check(args), expected) << stick.x;
        // The value read is kept in the condition whether or not the comparison holds.
        EXPECT_EQ(axis.axisValue, stick.x);
    }

    ConditionXRAxis trigger;
    trigger.axis = XRAxis::Trigger;
    // Less is not symmetric, so it fixes the operand order: 0.25 < 0.5 holds and 0.75 < 0.5 does
    // not. With the sides swapped both answers would flip.
    trigger.m_CompareTo =
        characters::CompareNumber(characters::CompareNumber::Comparison::Less, 0.5f);
    EXPECT_EQ(trigger.Summary(), "Trigger < 0.5");
    device->Set(xr::CommonUsages::trigger, 0.25f);
    EXPECT_TRUE(trigger.Check(args));
    device->Set(xr::CommonUsages::trigger, 0.75f);
    EXPECT_FALSE(trigger.Check(args));
    Registry().Disconnect(*device);  // compared as 0 once gone
    EXPECT_TRUE(trigger.Check(args));
    EXPECT_EQ(trigger.axisValue, 0.0f);

    ConnectRight().Set(xr::CommonUsages::trigger, 1.0f);
    ConditionXRAxis outside;
    // The right trigger is at 1 while this axis names no control. The stored 0.25 must survive the
    // evaluation to equal the 0.25 it is compared with.
    outside.axis = static_cast<XRAxis>(5);
    outside.axisValue = 0.25f;
    outside.m_CompareTo =
        characters::CompareNumber(characters::CompareNumber::Comparison::Equal, 0.25f);
    EXPECT_TRUE(outside.Check(args));  // nothing read, the stored value is compared
}

TEST_F(InputConditionsTest, SummariesNameTheButton) {
    EXPECT_EQ(On<ConditionXRButtonPress>(XRButtons::GripButton)->Summary(),
              "GripButton just pressed");
    EXPECT_EQ(On<ConditionXRButtonRelease>(XRButtons::ThumbstickClick)->Summary(),
              "ThumbstickClick just released");
    EXPECT_EQ(On<ConditionXRButtonHeldDown>(XRButtons::SecondaryButtonTouch)->Summary(),
              "SecondaryButtonTouch is held down");
}

}  // namespace
}  // namespace tovra
