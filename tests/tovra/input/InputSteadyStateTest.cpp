/*
 * Checks that polling buttons, values and conditions makes no heap allocation once the devices
 * have been listed. One component owns a sample of each kind and reads them all every frame. The
 * test runs two frames to settle, starts a counter, then plays a hundred frames of changing input.
 * The tallies in the component show that the measured frames did real work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "tests/tovra/input/InputTestSupport.h"
#include "tovra/input/ConditionXRAxis.h"
#include "tovra/input/ConditionXRButtonPress.h"
#include "tovra/input/InputValueXRAxis.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/input/InputXRButtonHeld.h"
#include "tovra/input/InputXRButtonTimeout.h"
#include "tovra/platform/characters/Args.h"
#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/characters/InputPropertyFloat.h"
#include "tovra/platform/characters/InputPropertyVector2.h"

namespace tovra {
namespace {

// A unit-like owner: polls its buttons and reads its values every frame.
class Owner : public engine::Component {
public:
    Owner() {
        buttons.push_back(InputXRButtonHeld::Create(XRButtons::TriggerButton));
        buttons.push_back(InputXRButtonTimeout::Create(XRButtons::TriggerButton));
        for (characters::InputPropertyButton& button : buttons) {
            button.RegisterPerform([this] { ++performs; });
        }
        auto* timeout = dynamic_cast<InputXRButtonTimeout*>(buttons[1].Source());
        timeout->m_Mode = InputXRButtonTimeout::Mode::OnTimeout;
        // Shorter than one press in the test: five down frames of 0.02 s put the fourth 0.06 s
        // after the first, past 0.05, so the timeout performs within each press.
        timeout->m_Duration = 0.05f;
    }
    // Sources need the scene before they can list devices, so all are started here, ahead of the
    // first Update.
    void Awake() override {
        const characters::InputContext context{&GetScene()};
        for (characters::InputPropertyButton& button : buttons) {
            button.OnStartup(context);
        }
        stick.OnStartup(context);
        axis.OnStartup(context);
        args = characters::Args(&GetGameObject());
    }
    void Update() override {
        for (characters::InputPropertyButton& button : buttons) {
            button.OnUpdate();
        }
        sum += stick.Read().x + axis.Read();
        met += press.Check(args) ? 1 : 0;
        // Left at its defaults, this condition asks whether the stick's x equals 0, so it is met
        // in the frames where the test centres the stick.
        met += compare.Check(args) ? 1 : 0;
    }

    std::vector<characters::InputPropertyButton> buttons;
    characters::InputPropertyVector2 stick = InputValueXRControllerJoystick::Create();
    characters::InputPropertyFloat axis = InputValueXRAxis::Create();
    ConditionXRButtonPress press;
    ConditionXRAxis compare;
    characters::Args args;
    int performs = 0;
    int met = 0;
    float sum = 0.0f;
};

using InputSteadyStateTest = testing::InputFixture;

TEST_F(InputSteadyStateTest, ReadingAfterTheFirstFetchAllocatesNothing) {
    xr::SimulatedDevice& device = ConnectRight();
    Owner& owner = scene.CreateObject("Owner").AddComponent<Owner>();
    // The button sources only list devices in the first step and read in the second. Both steps
    // must come before the counter, or the growth of the device lists would be counted.
    scene.Step(0.02f);
    scene.Step(0.02f);
    testing_support::AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame) {
        // Frames 0 to 4 of every ten are down and 5 to 9 are up, so the hundred frames contain ten
        // presses and releases, and the edge and timeout paths run as well as the idle one.
        const bool down = frame % 10 < 5;
        device.Set(xr::CommonUsages::triggerButton, down);
        device.Set(xr::CommonUsages::primary2DAxis, engine::Vector2(down ? 0.5f : 0.0f, 0.0f));
        scene.Step(0.02f);
    }
    EXPECT_EQ(counter.Count(), 0u);
    // A count of 0 would mean little if nothing had been read, so the events and the met
    // conditions must have happened too.
    EXPECT_GT(owner.performs, 0);
    EXPECT_GT(owner.met, 0);
}

}  // namespace
}  // namespace tovra
