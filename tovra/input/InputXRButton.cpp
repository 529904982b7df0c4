#include "tovra/input/InputXRButton.h"

#include "platform/engine/SettingsVisitor.h"
#include "tovra/input/ControllerReading.h"

namespace tovra {

void InputXRButton::InitializeInputReader() {
    controller_reading::FetchDevices(controller, inputDevices);
}

void InputXRButton::OnUpdate() {
    if (inputDevices.empty()) {
        InitializeInputReader();
        return;
    }
    controller_reading::ReadButton(inputDevices.front(), m_Button, buttonPressed);
    RaiseEvents();
    buttonPressedLastFrame = buttonPressed;
}

void InputXRButton::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("controller", controller);
    settings("m_Button", m_Button);
}

}  // namespace tovra
