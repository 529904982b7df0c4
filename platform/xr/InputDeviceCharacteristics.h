#pragma once
// What kind of device an input device is, as flags: a device's characteristics are the union of
// the flags that describe it, and device lists are filtered by "has all of these flags".

#include <cstdint>
#include <vector>

#include "tovra/platform/engine/EnumDescription.h"

namespace engine {
class SettingsVisitor;
struct SettingInfo;
}  // namespace engine

namespace xr {

enum class InputDeviceCharacteristics : std::uint32_t {
    None = 0,
    HeadMounted = 1,
    Camera = 2,
    HeldInHand = 4,
    HandTracking = 8,
    EyeTracking = 16,
    TrackedDevice = 32,
    Controller = 64,
    TrackingReference = 128,
    Left = 256,
    Right = 512,
    Simulated = 1024,
};

constexpr InputDeviceCharacteristics operator|(InputDeviceCharacteristics a,
                                               InputDeviceCharacteristics b) {
    return static_cast<InputDeviceCharacteristics>(static_cast<std::uint32_t>(a) |
                                                   static_cast<std::uint32_t>(b));
}

constexpr InputDeviceCharacteristics operator&(InputDeviceCharacteristics a,
                                               InputDeviceCharacteristics b) {
    return static_cast<InputDeviceCharacteristics>(static_cast<std::uint32_t>(a) &
                                                   static_cast<std::uint32_t>(b));
}

// Whether `characteristics` has every flag of `wanted` (None is had by every device).
constexpr bool HasAllCharacteristics(InputDeviceCharacteristics characteristics,
                                     InputDeviceCharacteristics wanted) {
    return (characteristics & wanted) == wanted;
}

const engine::EnumDescription& DescribeEnum(InputDeviceCharacteristics);

// Scene files carry a flag set as a list of flag names (["HeldInHand", "Controller", "Right"]),
// which reads better than the sum of the values.
void DescribeCharacteristics(engine::SettingsVisitor& settings, const char* name,
                             InputDeviceCharacteristics& characteristics,
                             const engine::SettingInfo& info);

}  // namespace xr
