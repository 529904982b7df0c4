#pragma once
// What the four controller input buttons share: the hand and button settings, the owned device
// list, the fetch, and the per-frame read that hands the fresh state to the class's event rule.
// The owning unit starts it with its scene, whose devices it reads, and calls OnUpdate once per
// frame.

#include <vector>

#include "tovra/input/ControllerReading.h"

#include "tovra/input/WhichController.h"
#include "tovra/input/XRButtons.h"
#include "tovra/platform/characters/InputButtonBase.h"
#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/xr/InputDevices.h"

namespace tovra {

class InputXRButton : public characters::InputButtonBase {
public:
    WhichController controller = WhichController::Right;
    XRButtons m_Button = XRButtons::GripButton;
    std::vector<xr::InputDevice> inputDevices = controller_reading::DeviceList();
    bool buttonPressed = false;
    bool buttonPressedLastFrame = false;

    // Lists the hand's devices of the owner's scene into inputDevices.
    void InitializeInputReader();

    // Fetches while the list is empty (and reads nothing in that frame); otherwise reads the
    // button from the first device, raises the class's events and keeps the state for the next
    // frame's edges.
    void OnUpdate() final;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

protected:
    // Raises this class's events from buttonPressed and buttonPressedLastFrame.
    virtual void RaiseEvents() = 0;

    bool PressedEdge() const { return buttonPressed && !buttonPressedLastFrame; }
    bool ReleasedEdge() const { return !buttonPressed && buttonPressedLastFrame; }
};

}  // namespace tovra
