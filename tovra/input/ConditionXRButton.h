#pragma once
// What the three controller-button conditions share: the hand and button settings, the owned
// device list and the read made at each evaluation. A condition reads only when a visual script
// evaluates it, so its edges are measured between its own evaluations.

#include <vector>

#include "tovra/input/ControllerReading.h"

#include "tovra/input/WhichController.h"
#include "tovra/input/XRButtons.h"
#include "tovra/platform/characters/Condition.h"
#include "tovra/platform/xr/InputDevices.h"

namespace tovra {

class ConditionXRButton : public characters::Condition {
public:
    WhichController controller = WhichController::Right;
    XRButtons button = XRButtons::GripButton;
    std::vector<xr::InputDevice> inputDevices = controller_reading::DeviceList();
    bool buttonPressed = false;

    // Reads the button and gives the condition's result (false while the hand has no device).
    virtual bool GetButtonStatus() = 0;

    // The result is GetButtonStatus; the arguments only tell the scene whose devices to list.
    bool Run(characters::Args& args) override;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

protected:
    // Fetches while the list is empty and goes on to read the button from the first device into
    // buttonPressed. False, with nothing read, when the hand has no device.
    bool ReadButton();

private:
    // The arguments of the Run in progress, whose scene's devices a fetch lists.
    const characters::Args* readingArgs_ = nullptr;
};

}  // namespace tovra
