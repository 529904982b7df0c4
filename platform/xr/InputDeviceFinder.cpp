/*
 * Looks a device up by its flags and keeps the handle between calls, so the devices are listed
 * again only when needed.
 */
#include "tovra/platform/xr/InputDeviceFinder.h"

#include "tovra/platform/xr/InputDevices.h"

namespace xr {

InputDevice InputDeviceFinder::Device(InputDevices& devices,
                                      InputDeviceCharacteristics characteristics) {
    // A handle found for other flags is dropped even while valid.
    if (characteristics != characteristics_) {
        characteristics_ = characteristics;
        device_ = InputDevice();
    }
    if (!device_.IsValid()) {
        devices.GetDevicesWithCharacteristics(characteristics, found_);
        device_ = found_.empty() ? InputDevice() : found_.front();
    }
    return device_;
}

}  // namespace xr
