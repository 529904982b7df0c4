/*
 * Ties a value type to each feature twice: at compile time through the handle's template argument,
 * and at run time through FeatureTypeOf, for code that holds a bare enum value. The enum's number
 * also serves as an array index in SimulatedDevice, which is why the range check sits here beside
 * it. Enumerators, count, type mapping and handles are separate lists that must be changed
 * together.
 */
#pragma once
// The features a device can be read by (its buttons, axes and pose), each with the type of its
// value. InputFeatureUsage<T> is a typed handle on one feature, so that reading a button into a
// float does not compile; CommonUsages holds one for every feature.

#include <cstddef>

#include "tovra/platform/engine/EnumDescription.h"
#include "tovra/platform/engine/Maths.h"

namespace xr {

enum class FeatureUsage {
    GripButton,
    TriggerButton,
    PrimaryButton,
    SecondaryButton,
    MenuButton,
    Primary2DAxisClick,
    Primary2DAxisTouch,
    PrimaryTouch,
    SecondaryTouch,
    Primary2DAxis,
    Trigger,
    Grip,
    DevicePosition,
    DeviceRotation,
};

// One more than the last enumerator: DeviceRotation is 13, so 14. Left behind when the enum grows,
// it would make IsKnownFeatureUsage turn the new features away.
inline constexpr std::size_t kFeatureUsageCount = 14;

enum class FeatureType { Bool, Float, Vector2, Vector3, Quaternion };

const engine::EnumDescription& DescribeEnum(FeatureUsage);

constexpr FeatureType FeatureTypeOf(FeatureUsage usage) {
    switch (usage) {
        case FeatureUsage::Primary2DAxis:
            return FeatureType::Vector2;
        case FeatureUsage::Trigger:
        case FeatureUsage::Grip:
            return FeatureType::Float;
        case FeatureUsage::DevicePosition:
            return FeatureType::Vector3;
        case FeatureUsage::DeviceRotation:
            return FeatureType::Quaternion;
        // Buttons and touches end up here, but so does a number outside the enum, so Bool alone
        // does not prove that a usage exists.
        default:
            return FeatureType::Bool;
    }
}

constexpr bool IsKnownFeatureUsage(FeatureUsage usage) {
    // The unsigned cast turns a negative number into a huge one, so one comparison covers both
    // ends: 13 passes, 14 and -1 do not.
    return static_cast<std::size_t>(usage) < kFeatureUsageCount;
}

// T is not checked against the usage: a bool handle built around Trigger compiles, and is refused
// only at run time by SimulatedDevice::Set.
template <class T>
struct InputFeatureUsage {
    FeatureUsage usage;
};

namespace CommonUsages {
inline constexpr InputFeatureUsage<bool> gripButton{FeatureUsage::GripButton};
inline constexpr InputFeatureUsage<bool> triggerButton{FeatureUsage::TriggerButton};
inline constexpr InputFeatureUsage<bool> primaryButton{FeatureUsage::PrimaryButton};
inline constexpr InputFeatureUsage<bool> secondaryButton{FeatureUsage::SecondaryButton};
inline constexpr InputFeatureUsage<bool> menuButton{FeatureUsage::MenuButton};
inline constexpr InputFeatureUsage<bool> primary2DAxisClick{FeatureUsage::Primary2DAxisClick};
inline constexpr InputFeatureUsage<bool> primary2DAxisTouch{FeatureUsage::Primary2DAxisTouch};
inline constexpr InputFeatureUsage<bool> primaryTouch{FeatureUsage::PrimaryTouch};
inline constexpr InputFeatureUsage<bool> secondaryTouch{FeatureUsage::SecondaryTouch};
inline constexpr InputFeatureUsage<engine::Vector2> primary2DAxis{FeatureUsage::Primary2DAxis};
inline constexpr InputFeatureUsage<float> trigger{FeatureUsage::Trigger};
inline constexpr InputFeatureUsage<float> grip{FeatureUsage::Grip};
inline constexpr InputFeatureUsage<engine::Vector3> devicePosition{FeatureUsage::DevicePosition};
inline constexpr InputFeatureUsage<engine::Quaternion> deviceRotation{FeatureUsage::DeviceRotation};
}  // namespace CommonUsages

}  // namespace xr
