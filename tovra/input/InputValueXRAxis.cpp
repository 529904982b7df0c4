/*
 * Reads one controller axis on demand, fetching the device list first when it is empty.
 */
#include "tovra/input/InputValueXRAxis.h"

#include <memory>

#include "tovra/input/ControllerReading.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

characters::InputPropertyFloat InputValueXRAxis::Create() {
    return characters::InputPropertyFloat(std::make_unique<InputValueXRAxis>());
}

float InputValueXRAxis::Read() {
    if (inputDevices.empty()) {
        controller_reading::FetchDevices(Scene(), controller, inputDevices);
        return 0.0f;
    }
    // Starts at 0 because ReadAxis leaves value untouched for an input outside XRAxis, and that 0
    // is then returned.
    float value = 0.0f;
    controller_reading::ReadAxis(inputDevices.front(), input, value);
    return value;
}

void InputValueXRAxis::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("controller", controller, "Which controller is read.");
    settings("input", input, "Which axis is read.");
}

}  // namespace tovra
