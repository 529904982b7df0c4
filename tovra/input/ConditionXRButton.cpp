#include "tovra/input/ConditionXRButton.h"

#include "tovra/input/ControllerReading.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

void ConditionXRButton::DescribeSettings(engine::SettingsVisitor& settings) {
    Condition::DescribeSettings(settings);
    settings("controller", controller, "Which controller is read.");
    settings("button", button, "Which button is read.");
}

bool ConditionXRButton::Run(characters::Args& args) {
    readingScene_ = controller_reading::SceneOf(args);
    const bool status = GetButtonStatus();
    readingScene_ = nullptr;
    return status;
}

bool ConditionXRButton::ReadButton() {
    if (inputDevices.empty()) {
        controller_reading::FetchDevices(readingScene_, controller, inputDevices);
        if (inputDevices.empty()) {
            return false;
        }
    }
    controller_reading::ReadButton(inputDevices.front(), button, buttonPressed);
    return true;
}

}  // namespace tovra
