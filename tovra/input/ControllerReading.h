#pragma once
// The reading rules every controller-input source, value and condition applies by itself:
// which devices stand for a hand (among the devices of the reader's scene), and which feature
// each button and axis reads. Each caller owns its own device list; nothing here keeps state.

#include <vector>

#include "tovra/input/WhichController.h"
#include "tovra/input/XRAxis.h"
#include "tovra/input/XRButtons.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/xr/InputDevices.h"

namespace characters {
class Args;
}
namespace engine {
class Scene;
}

namespace tovra::controller_reading {

// An empty device list with room for every device of one side, for a reader's own list: made
// with the reader, so that its first fetch, inside a frame, does not allocate.
std::vector<xr::InputDevice> DeviceList();

// Lists every device of the scene whose characteristics include the hand's side flag (and
// nothing else is asked for, so any device of that side matches). A value outside
// WhichController, or no scene (a source its owner has not started), lists nothing and leaves
// the list as it was.
void FetchDevices(engine::Scene* scene, WhichController controller,
                  std::vector<xr::InputDevice>& devices);

// The scene a visual script runs in: that of its self object, else of its target; nullptr
// without either.
engine::Scene* SceneOf(const characters::Args& args);

// Reads the button's boolean feature into pressed; a device that went away reads false. A value
// outside XRButtons reads nothing, leaves pressed as it was and returns false.
bool ReadButton(const xr::InputDevice& device, XRButtons button, bool& pressed);

// Reads the axis into value (joystick components from the primary 2D axis, trigger and grip from
// their floats); a device that went away reads 0. A value outside XRAxis reads nothing, leaves
// value as it was and returns false.
bool ReadAxis(const xr::InputDevice& device, XRAxis axis, float& value);

// The whole primary 2D axis, as the device reports it; (0, 0) for a device that went away.
engine::Vector2 ReadJoystick(const xr::InputDevice& device);

}  // namespace tovra::controller_reading
