#pragma once
// Keeps hold of the first device with given characteristics for a component that reads one
// device every frame (pose drivers, controllers). Lists the devices again only while it holds
// none or the one it holds went away, so a reconnected device is picked up; the list is reserved
// once so that looking again does not allocate.

#include <vector>

#include "tovra/platform/xr/InputDevice.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"

namespace xr {

class InputDevices;

class InputDeviceFinder {
public:
    InputDeviceFinder() { found_.reserve(8); }

    // The held device, or an invalid handle when no connected device of `devices` (its owner's
    // scene's) matches.
    InputDevice Device(InputDevices& devices, InputDeviceCharacteristics characteristics);

private:
    InputDevice device_;
    InputDeviceCharacteristics characteristics_ = InputDeviceCharacteristics::None;
    std::vector<InputDevice> found_;
};

}  // namespace xr
