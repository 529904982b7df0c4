#pragma once
// A hand controller's joystick (its primary 2D axis) as the character framework's vector input
// value, read when the owner asks for it. Returned as the device reports it: no dead zone,
// scale, clamp or normalisation; the units that read it apply their own.

#include <vector>

#include "tovra/input/ControllerReading.h"

#include "tovra/input/WhichController.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/InputValueVector2Base.h"
#include "tovra/platform/xr/InputDevices.h"

namespace tovra {

class InputValueXRControllerJoystick : public characters::InputValueVector2Base {
public:
    WhichController controller = WhichController::Right;
    std::vector<xr::InputDevice> inputDevices = controller_reading::DeviceList();

    // A new joystick value with default settings, wrapped in a new vector input property.
    static characters::InputPropertyVector2 Create();

    // While the device list is empty this only fetches and gives (0, 0); the next read reads.
    engine::Vector2 Read() override;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
};

}  // namespace tovra
