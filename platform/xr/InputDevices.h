#pragma once
// The process-wide entry to the input devices: lists devices by characteristics from the
// current backend (the simulated device registry unless another one is set).

#include <vector>

#include "tovra/platform/xr/InputDevice.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"

namespace xr {

class InputDeviceBackend;

class InputDevices {
public:
    // Empties `list`, then appends every connected device whose characteristics include all of
    // `characteristics`, first connected first. Keeps the list's storage, so a caller that
    // reserved it does not allocate here.
    static void GetDevicesWithCharacteristics(InputDeviceCharacteristics characteristics,
                                              std::vector<InputDevice>& list);
    static void GetDevices(std::vector<InputDevice>& list) {
        GetDevicesWithCharacteristics(InputDeviceCharacteristics::None, list);
    }

    static InputDeviceBackend& Backend();
    // nullptr goes back to the simulated device registry. The backend is not owned.
    static void SetBackend(InputDeviceBackend* backend);
};

}  // namespace xr
