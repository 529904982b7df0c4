/*
 * Polls one controller button per frame and hands the old and new state to the subclass's event
 * rule.
 */
#include "tovra/input/InputXRButton.h"

#include "tovra/input/ControllerReading.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

void InputXRButton::InitializeInputReader() {
    controller_reading::FetchDevices(Scene(), controller, inputDevices);
}

void InputXRButton::OnUpdate() {
    if (inputDevices.empty()) {
        InitializeInputReader();
        return;
    }
    controller_reading::ReadButton(inputDevices.front(), m_Button, buttonPressed);
    RaiseEvents();
    // Stored after RaiseEvents: stored earlier, both states would be equal and no press or release
    // edge would show.
    buttonPressedLastFrame = buttonPressed;
}

void InputXRButton::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("controller", controller, "Which controller is read.");
    settings("m_Button", m_Button, "Which button is read.");
}

}  // namespace tovra
