/*
 * Forwards each query, with the handle's id, to the backend that listed the device. Serving is the
 * gate they all pass: it gives null for an empty handle or a retired backend, and the callers turn
 * that into their failure answer. Nothing is cached, so each call asks the backend again.
 */
#include "tovra/platform/xr/InputDevice.h"

#include "tovra/platform/xr/InputDeviceBackend.h"

namespace xr {

namespace {

// Accepts the null that Serving may give and keeps unknown usages from reaching the backend. The
// type of `value` picks the ReadFeature overload.
template <class T>
bool Read(const InputDeviceBackend* backend, std::uint64_t id, FeatureUsage usage, T& value) {
    if (backend == nullptr || !IsKnownFeatureUsage(usage)) {
        return false;
    }
    return backend->ReadFeature(id, usage, value);
}

}  // namespace

// Asks the backend itself whether it is retired, so the backend object must still exist while
// handles to it are in use, even after it was replaced.
InputDeviceBackend* InputDevice::Serving() const {
    return backend_ != nullptr && !backend_->IsRetired() ? backend_ : nullptr;
}

bool InputDevice::IsValid() const {
    const InputDeviceBackend* backend = Serving();
    return backend != nullptr && backend->IsConnected(id_);
}

std::string InputDevice::Name() const {
    // Using backend_ directly is fine here, as IsValid has just found it set and not retired.
    return IsValid() ? backend_->DeviceName(id_) : std::string();
}

InputDeviceCharacteristics InputDevice::Characteristics() const {
    return IsValid() ? backend_->DeviceCharacteristics(id_) : InputDeviceCharacteristics::None;
}

bool InputDevice::TryGetFeatureValue(InputFeatureUsage<bool> usage, bool& value) const {
    value = false;
    return Read(Serving(), id_, usage.usage, value);
}

bool InputDevice::TryGetFeatureValue(InputFeatureUsage<float> usage, float& value) const {
    value = 0.0f;
    return Read(Serving(), id_, usage.usage, value);
}

bool InputDevice::TryGetFeatureValue(InputFeatureUsage<engine::Vector2> usage,
                                     engine::Vector2& value) const {
    value = engine::Vector2(0.0f);
    return Read(Serving(), id_, usage.usage, value);
}

bool InputDevice::TryGetFeatureValue(InputFeatureUsage<engine::Vector3> usage,
                                     engine::Vector3& value) const {
    value = engine::Vector3(0.0f);
    return Read(Serving(), id_, usage.usage, value);
}

bool InputDevice::TryGetFeatureValue(InputFeatureUsage<engine::Quaternion> usage,
                                     engine::Quaternion& value) const {
    // Identity instead of zeros, because a zero quaternion is not a rotation.
    value = engine::maths::Identity();
    return Read(Serving(), id_, usage.usage, value);
}

bool InputDevice::SendHapticImpulse(std::uint32_t channel, float amplitude, float duration) const {
    InputDeviceBackend* backend = Serving();
    // Connection is not checked here; the backend's own answer is passed on.
    return backend != nullptr && backend->SendHapticImpulse(id_, channel, amplitude, duration);
}

}  // namespace xr
