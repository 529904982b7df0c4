#pragma once
// A handle on one input device (a headset, a hand controller, a tracker). Cheap to copy; reads
// go to the backend that listed the device. A handle of a device that went away, or of a backend
// its scene no longer uses, is invalid and every read through it gives false, 0, the zero vector
// or the identity rotation.

#include <cstdint>
#include <string>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"
#include "tovra/platform/xr/InputFeatureUsage.h"

namespace xr {

class InputDeviceBackend;

class InputDevice {
public:
    InputDevice() = default;
    InputDevice(InputDeviceBackend* backend, std::uint64_t id) : backend_(backend), id_(id) {}

    bool IsValid() const;
    std::string Name() const;
    InputDeviceCharacteristics Characteristics() const;
    std::uint64_t Id() const { return id_; }

    // The output is cleared first (false, 0, zero vector, identity) and stays so when the read
    // fails; the answer says whether the device gave a value.
    bool TryGetFeatureValue(InputFeatureUsage<bool> usage, bool& value) const;
    bool TryGetFeatureValue(InputFeatureUsage<float> usage, float& value) const;
    bool TryGetFeatureValue(InputFeatureUsage<engine::Vector2> usage, engine::Vector2& value) const;
    bool TryGetFeatureValue(InputFeatureUsage<engine::Vector3> usage, engine::Vector3& value) const;
    bool TryGetFeatureValue(InputFeatureUsage<engine::Quaternion> usage,
                            engine::Quaternion& value) const;

    // Amplitude as the device takes it (0 to 1 on real hardware), duration in seconds. Answers
    // whether the impulse reached the device.
    bool SendHapticImpulse(std::uint32_t channel, float amplitude, float duration = 1.0f) const;

    bool operator==(const InputDevice& other) const {
        return backend_ == other.backend_ && id_ == other.id_;
    }

private:
    // The backend, while its scene still uses it.
    InputDeviceBackend* Serving() const;

    InputDeviceBackend* backend_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace xr
