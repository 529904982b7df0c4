#pragma once
// A visual-scripting condition that compares one axis of a hand controller with a number
// (the axis value on the left: "Trigger > 0.5"). Picked by scene authors in visual scripts; the
// framework runs it when it evaluates the list.

#include <string>
#include <vector>

#include "tovra/input/ControllerReading.h"

#include "tovra/input/WhichController.h"
#include "tovra/input/XRAxis.h"
#include "tovra/platform/characters/CompareNumber.h"
#include "tovra/platform/characters/Condition.h"
#include "tovra/platform/xr/InputDevices.h"

namespace tovra {

class ConditionXRAxis : public characters::Condition {
public:
    WhichController controller = WhichController::Right;
    XRAxis axis = XRAxis::JoystickX;
    characters::CompareNumber m_CompareTo;
    std::vector<xr::InputDevice> inputDevices = controller_reading::DeviceList();
    float axisValue = 0.0f;

    // "<axis> <comparison>", e.g. "JoystickX = 0".
    std::string Summary() const override;

    // Reads the axis into axisValue and compares it, the comparison's number taken with args.
    // False, with nothing read, while the hand has no device.
    bool Run(characters::Args& args) override;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
};

}  // namespace tovra
