/*
 * Wraps the button read that derived conditions build their GetButtonStatus on.
 */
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
    // GetButtonStatus takes no arguments, so they are parked here for ReadButton to find the
    // scene, and cleared afterwards because they belong to the caller. Outside Run an empty list
    // has no scene to fetch from, and ReadButton gives false.
    readingArgs_ = &args;
    const bool status = GetButtonStatus();
    readingArgs_ = nullptr;
    return status;
}

bool ConditionXRButton::ReadButton() {
    if (inputDevices.empty()) {
        engine::Scene* scene =
            readingArgs_ != nullptr ? controller_reading::SceneOf(*readingArgs_) : nullptr;
        controller_reading::FetchDevices(scene, controller, inputDevices);
        if (inputDevices.empty()) {
            return false;
        }
    }
    controller_reading::ReadButton(inputDevices.front(), button, buttonPressed);
    return true;
}

}  // namespace tovra
