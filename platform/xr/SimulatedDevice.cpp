/*
 * Stores a simulated device's controls in three arrays, for bool, float and Vector2 values, each
 * with a slot for every usage and indexed by the usage's number; slots whose usage has another
 * type go unused. Set and Get check range and type before touching a slot, and a refused Get
 * leaves the caller's value as it was. Position and rotation live outside the arrays, so resetting
 * the controls does not move the device.
 */
#include "tovra/platform/xr/SimulatedDevice.h"

namespace xr {

SimulatedDevice::SimulatedDevice(std::uint64_t id, std::string name,
                                 InputDeviceCharacteristics characteristics)
    : id_(id), name_(std::move(name)), characteristics_(characteristics) {
    axes_.fill(engine::Vector2(0.0f));
    // The record grows with every impulse a scene sends, from inside its frames: room for a
    // long session's worth is made here, with the device.
    impulses_.reserve(kImpulsesRoom);
}

bool SimulatedDevice::Set(InputFeatureUsage<bool> usage, bool value) {
    // The handle's template argument proves nothing about the usage inside it, so both are
    // checked. The range test matters most for bool: FeatureTypeOf answers Bool for an unknown
    // number, and 14 would index past the array's end.
    if (!(IsKnownFeatureUsage(usage.usage) && FeatureTypeOf(usage.usage) == FeatureType::Bool)) {
        return false;
    }
    buttons_[Index(usage.usage)] = value;
    return true;
}

bool SimulatedDevice::Set(InputFeatureUsage<float> usage, float value) {
    if (!(IsKnownFeatureUsage(usage.usage) && FeatureTypeOf(usage.usage) == FeatureType::Float)) {
        return false;
    }
    values_[Index(usage.usage)] = value;
    return true;
}

bool SimulatedDevice::Set(InputFeatureUsage<engine::Vector2> usage, engine::Vector2 value) {
    if (!(IsKnownFeatureUsage(usage.usage) && FeatureTypeOf(usage.usage) == FeatureType::Vector2)) {
        return false;
    }
    axes_[Index(usage.usage)] = value;
    return true;
}

void SimulatedDevice::ResetControls() {
    buttons_.fill(false);
    values_.fill(0.0f);
    axes_.fill(engine::Vector2(0.0f));
}

bool SimulatedDevice::Get(FeatureUsage usage, bool& value) const {
    // The type of the output variable picks the overload, and nothing is converted: asking for
    // Trigger with a bool returns false, whatever the trigger's value.
    if (!IsKnownFeatureUsage(usage) || FeatureTypeOf(usage) != FeatureType::Bool) {
        return false;
    }
    value = buttons_[Index(usage)];
    return true;
}

bool SimulatedDevice::Get(FeatureUsage usage, float& value) const {
    if (!IsKnownFeatureUsage(usage) || FeatureTypeOf(usage) != FeatureType::Float) {
        return false;
    }
    value = values_[Index(usage)];
    return true;
}

bool SimulatedDevice::Get(FeatureUsage usage, engine::Vector2& value) const {
    if (!IsKnownFeatureUsage(usage) || FeatureTypeOf(usage) != FeatureType::Vector2) {
        return false;
    }
    value = axes_[Index(usage)];
    return true;
}

bool SimulatedDevice::Get(FeatureUsage usage, engine::Vector3& value) const {
    // DevicePosition is the one usage of type Vector3, so this comparison covers both range and
    // type.
    if (usage != FeatureUsage::DevicePosition) {
        return false;
    }
    value = position_;
    return true;
}

bool SimulatedDevice::Get(FeatureUsage usage, engine::Quaternion& value) const {
    if (usage != FeatureUsage::DeviceRotation) {
        return false;
    }
    value = rotation_;
    return true;
}

}  // namespace xr
