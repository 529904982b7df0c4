#include "sim/Devices.h"

namespace sim {

namespace {

constexpr std::array<std::string_view, kDeviceCount> kDeviceNames = {"head", "left", "right"};
constexpr std::array<std::string_view, kButtonCount> kButtonNames = {
    "gripButton",         "triggerButton",      "primaryButton", "secondaryButton", "menuButton",
    "primary2DAxisClick", "primary2DAxisTouch", "primaryTouch",  "secondaryTouch",
};
constexpr std::array<std::string_view, kAxisCount> kAxisNames = {"trigger", "grip"};
constexpr std::array<std::string_view, kStickCount> kStickNames = {"primary2DAxis"};

template <class Enum, std::size_t N>
std::optional<Enum> Lookup(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view DeviceName(Device device) {
    return kDeviceNames.at(Index(device));
}
std::string_view ButtonName(Button button) {
    return kButtonNames.at(Index(button));
}
std::string_view AxisName(Axis axis) {
    return kAxisNames.at(Index(axis));
}
std::string_view StickName(Stick stick) {
    return kStickNames.at(Index(stick));
}

std::optional<Device> DeviceFromName(std::string_view name) {
    return Lookup<Device>(kDeviceNames, name);
}
std::optional<Button> ButtonFromName(std::string_view name) {
    return Lookup<Button>(kButtonNames, name);
}
std::optional<Axis> AxisFromName(std::string_view name) {
    return Lookup<Axis>(kAxisNames, name);
}
std::optional<Stick> StickFromName(std::string_view name) {
    return Lookup<Stick>(kStickNames, name);
}

std::string_view DeviceNameList() {
    return "head, left, right";
}

std::string_view InputNameList() {
    return "gripButton, triggerButton, primaryButton, secondaryButton, menuButton, "
           "primary2DAxisClick, primary2DAxisTouch, primaryTouch, secondaryTouch, trigger, grip, "
           "primary2DAxis";
}

}  // namespace sim
