/*
 * Translates between the names in recording files and the device and feature-usage enums. Both
 * directions use the same source, the table for devices and InputName for inputs, so a name given
 * out by one is accepted by the other.
 */
#include "sim/Devices.h"

#include <cctype>

#include "tovra/platform/engine/EnumDescription.h"

namespace sim {

namespace {

// Must follow the order of the Device enum, since a position here is cast to a Device and back.
// DeviceNameList repeats these names by hand.
constexpr std::array<std::string_view, kDeviceCount> kDeviceNames = {"head", "left", "right"};

std::optional<xr::FeatureUsage> UsageOfType(std::string_view name, xr::FeatureType type) {
    for (std::size_t i = 0; i < kUsageCount; ++i) {
        const auto usage = static_cast<xr::FeatureUsage>(i);
        // The type must match as well, so a float axis's name looked up as a button gives nullopt.
        if (xr::FeatureTypeOf(usage) == type && InputName(usage) == name) {
            return usage;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view DeviceName(Device device) {
    return kDeviceNames.at(Index(device));
}

std::string InputName(xr::FeatureUsage usage) {
    std::string name = engine::EnumName(usage);
    if (!name.empty()) {
        // std::tolower is undefined for most negative values, which a plain char may hold, hence
        // the inner cast. "TriggerButton" becomes "triggerButton".
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    return name;
}

std::optional<Device> DeviceFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDeviceCount; ++i) {
        if (kDeviceNames[i] == name) {
            return static_cast<Device>(i);
        }
    }
    return std::nullopt;
}

std::optional<xr::FeatureUsage> ButtonFromName(std::string_view name) {
    return UsageOfType(name, xr::FeatureType::Bool);
}

std::optional<xr::FeatureUsage> AxisFromName(std::string_view name) {
    return UsageOfType(name, xr::FeatureType::Float);
}

std::optional<xr::FeatureUsage> StickFromName(std::string_view name) {
    return UsageOfType(name, xr::FeatureType::Vector2);
}

std::string_view DeviceNameList() {
    return "head, left, right";
}

std::string InputNameList() {
    std::string list;
    // Going by type first groups the names; a usage of any other type is left out.
    for (xr::FeatureType type :
         {xr::FeatureType::Bool, xr::FeatureType::Float, xr::FeatureType::Vector2}) {
        for (std::size_t i = 0; i < kUsageCount; ++i) {
            const auto usage = static_cast<xr::FeatureUsage>(i);
            if (xr::FeatureTypeOf(usage) == type) {
                list += list.empty() ? "" : ", ";
                list += InputName(usage);
            }
        }
    }
    return list;
}

}  // namespace sim
