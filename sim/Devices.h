#pragma once
// The simulated devices a recording drives and the names a recording file gives them: the
// headset and the two hand controllers, every button, float axis and stick of a hand. The
// order of each enum follows the XR layer's feature usages so a driver maps them one to one.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sim {

enum class Device { Head, LeftHand, RightHand };
inline constexpr std::size_t kDeviceCount = 3;

enum class Button {
    GripButton,
    TriggerButton,
    PrimaryButton,
    SecondaryButton,
    MenuButton,
    Primary2DAxisClick,
    Primary2DAxisTouch,
    PrimaryTouch,
    SecondaryTouch,
};
inline constexpr std::size_t kButtonCount = 9;

enum class Axis { Trigger, Grip };
inline constexpr std::size_t kAxisCount = 2;

enum class Stick { Primary2DAxis };
inline constexpr std::size_t kStickCount = 1;

// Names as written in recording files ("head", "left", "right"; "triggerButton", "trigger",
// "primary2DAxis", ...).
std::string_view DeviceName(Device device);
std::string_view ButtonName(Button button);
std::string_view AxisName(Axis axis);
std::string_view StickName(Stick stick);

std::optional<Device> DeviceFromName(std::string_view name);
std::optional<Button> ButtonFromName(std::string_view name);
std::optional<Axis> AxisFromName(std::string_view name);
std::optional<Stick> StickFromName(std::string_view name);

// "head, left, right": for messages that list what a file may say.
std::string_view DeviceNameList();
std::string_view InputNameList();

inline constexpr std::size_t Index(Device device) {
    return static_cast<std::size_t>(device);
}
inline constexpr std::size_t Index(Button button) {
    return static_cast<std::size_t>(button);
}
inline constexpr std::size_t Index(Axis axis) {
    return static_cast<std::size_t>(axis);
}
inline constexpr std::size_t Index(Stick stick) {
    return static_cast<std::size_t>(stick);
}

}  // namespace sim
