/*
 * Supplies a controller's stick position on demand, fetching the device list first when it is
 * empty.
 */
#include "tovra/input/InputValueXRControllerJoystick.h"

#include <memory>

#include "tovra/input/ControllerReading.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

characters::InputPropertyVector2 InputValueXRControllerJoystick::Create() {
    return characters::InputPropertyVector2(std::make_unique<InputValueXRControllerJoystick>());
}

engine::Vector2 InputValueXRControllerJoystick::Read() {
    if (inputDevices.empty()) {
        controller_reading::FetchDevices(Scene(), controller, inputDevices);
        return engine::Vector2(0.0f, 0.0f);
    }
    // The first listed device is the one read; controller matters only at a fetch, so a new hand
    // takes effect once the list is empty again.
    return controller_reading::ReadJoystick(inputDevices.front());
}

void InputValueXRControllerJoystick::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("controller", controller, "Which controller's stick is read.");
}

}  // namespace tovra
