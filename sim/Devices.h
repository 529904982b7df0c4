#pragma once
// The simulated devices a recording drives and the names a recording file gives them: the
// headset and the two hand controllers, and the XR layer's feature usages a hand's buttons,
// float axes and stick are read by. An input's name in a file is its usage's name with a small
// first letter ("triggerButton", "trigger", "primary2DAxis").

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tovra/platform/xr/InputFeatureUsage.h"

namespace sim {

enum class Device { Head, LeftHand, RightHand };
inline constexpr std::size_t kDeviceCount = 3;

// Per-usage arrays hold one entry for every feature usage; only those of the matching type
// (a button's bool, an axis's float, a stick's vector) are ever set.
inline constexpr std::size_t kUsageCount = xr::kFeatureUsageCount;

// Names as written in recording files ("head", "left", "right"; "triggerButton", ...).
std::string_view DeviceName(Device device);
std::string InputName(xr::FeatureUsage usage);

std::optional<Device> DeviceFromName(std::string_view name);
// A usage of the named kind: buttons read a bool, axes a float, sticks a two-component vector.
std::optional<xr::FeatureUsage> ButtonFromName(std::string_view name);
std::optional<xr::FeatureUsage> AxisFromName(std::string_view name);
std::optional<xr::FeatureUsage> StickFromName(std::string_view name);

// "head, left, right": for messages that list what a file may say.
std::string_view DeviceNameList();
// Buttons, then axes, then sticks.
std::string InputNameList();

inline constexpr std::size_t Index(Device device) {
    return static_cast<std::size_t>(device);
}
inline constexpr std::size_t Index(xr::FeatureUsage usage) {
    return static_cast<std::size_t>(usage);
}

}  // namespace sim
