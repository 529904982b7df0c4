#pragma once
// One axis of a hand controller as the character framework's float input value, read when the
// owner asks for it. Returned as the device reports it: no dead zone, scale or clamp.

#include <vector>

#include "tovra/input/ControllerReading.h"

#include "tovra/input/WhichController.h"
#include "tovra/input/XRAxis.h"
#include "tovra/platform/characters/InputPropertyFloat.h"
#include "tovra/platform/characters/InputValueFloatBase.h"
#include "tovra/platform/xr/InputDevices.h"

namespace tovra {

class InputValueXRAxis : public characters::InputValueFloatBase {
public:
    WhichController controller = WhichController::Right;
    XRAxis input = XRAxis::JoystickX;
    std::vector<xr::InputDevice> inputDevices = controller_reading::DeviceList();

    // A new axis value with default settings, wrapped in a new float input property.
    static characters::InputPropertyFloat Create();

    // While the device list is empty this only fetches and gives 0; the next read reads.
    float Read() override;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
};

}  // namespace tovra
