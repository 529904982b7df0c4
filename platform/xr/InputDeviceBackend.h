#pragma once
// What stands behind a scene's input devices: its simulated device registry, or a runtime's
// backend (a headset's, the browser's WebXR) plugged into the scene with
// InputDevices::SetBackend, which then owns it for the scene's life. InputDevice handles and
// InputDevices forward every query here. Device ids are never reused, so a handle of a device
// that went away stays invalid even if a device of the same kind connects again.

#include <cstdint>
#include <string>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"
#include "tovra/platform/xr/InputFeatureUsage.h"

namespace xr {

class InputDevice;

class InputDeviceBackend {
public:
    virtual ~InputDeviceBackend() = default;

    // Whether its scene has put another backend in its place: its devices then read as gone.
    bool IsRetired() const { return retired_; }

    // Appends every connected device whose characteristics include all of `wanted`, in the
    // order the devices connected.
    virtual void AppendDevices(InputDeviceCharacteristics wanted,
                               std::vector<InputDevice>& list) = 0;

    virtual bool IsConnected(std::uint64_t id) const = 0;
    virtual std::string DeviceName(std::uint64_t id) const = 0;
    virtual InputDeviceCharacteristics DeviceCharacteristics(std::uint64_t id) const = 0;

    // Each answers false, leaving `value` untouched, for a device that is not connected or a
    // feature it does not have; the caller clears `value` beforehand.
    virtual bool ReadFeature(std::uint64_t id, FeatureUsage usage, bool& value) const = 0;
    virtual bool ReadFeature(std::uint64_t id, FeatureUsage usage, float& value) const = 0;
    virtual bool ReadFeature(std::uint64_t id, FeatureUsage usage,
                             engine::Vector2& value) const = 0;
    virtual bool ReadFeature(std::uint64_t id, FeatureUsage usage,
                             engine::Vector3& value) const = 0;
    virtual bool ReadFeature(std::uint64_t id, FeatureUsage usage,
                             engine::Quaternion& value) const = 0;

    virtual bool SendHapticImpulse(std::uint64_t id, std::uint32_t channel, float amplitude,
                                   float duration) = 0;

private:
    friend class InputDevices;
    bool retired_ = false;
};

}  // namespace xr
