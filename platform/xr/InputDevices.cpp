#include "tovra/platform/xr/InputDevices.h"

#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace xr {

namespace {

InputDeviceBackend*& CurrentBackend() {
    static InputDeviceBackend* backend = nullptr;
    return backend;
}

}  // namespace

void InputDevices::GetDevicesWithCharacteristics(InputDeviceCharacteristics characteristics,
                                                 std::vector<InputDevice>& list) {
    list.clear();
    Backend().AppendDevices(characteristics, list);
}

InputDeviceBackend& InputDevices::Backend() {
    InputDeviceBackend* backend = CurrentBackend();
    return backend != nullptr ? *backend : SimulatedDeviceRegistry::Instance();
}

void InputDevices::SetBackend(InputDeviceBackend* backend) {
    CurrentBackend() = backend;
}

}  // namespace xr
