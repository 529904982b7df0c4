/*
 * Turns the hand, button and axis settings into device queries for the controller conditions. A
 * condition gets its scene from SceneOf, fills its list through FetchDevices and passes the first
 * device to ReadButton or ReadAxis. The functions keep no state; lists and values belong to the
 * caller.
 */
#include "tovra/input/ControllerReading.h"

#include "tovra/platform/characters/Args.h"
#include "tovra/platform/engine/Scene.h"

namespace tovra::controller_reading {

std::vector<xr::InputDevice> DeviceList() {
    std::vector<xr::InputDevice> devices;
    // Room for four devices is set aside once, so adding that many later needs no further
    // allocation.
    devices.reserve(4);
    return devices;
}

void FetchDevices(engine::Scene* scene, WhichController controller,
                  std::vector<xr::InputDevice>& devices) {
    // The list is left as it was, so a caller that passed an empty one still finds it empty and
    // treats the hand as having no device.
    if (scene == nullptr) {
        return;
    }
    switch (controller) {
        case WhichController::Right:
            xr::InputDevices::Of(*scene).GetDevicesWithCharacteristics(
                xr::InputDeviceCharacteristics::Right, devices);
            return;
        case WhichController::Left:
            xr::InputDevices::Of(*scene).GetDevicesWithCharacteristics(
                xr::InputDeviceCharacteristics::Left, devices);
            return;
    }
}

// The scene of Self wins; Target is asked only when there is no Self. Null when the arguments
// carry neither, which FetchDevices accepts.
engine::Scene* SceneOf(const characters::Args& args) {
    if (const engine::GameObject* self = args.Self()) {
        return &self->GetScene();
    }
    if (const engine::GameObject* target = args.Target()) {
        return &target->GetScene();
    }
    return nullptr;
}

// The result tells whether the button is one of the cases below, not whether it is down or whether
// the device answered. The state comes back in pressed.
bool ReadButton(const xr::InputDevice& device, XRButtons button, bool& pressed) {
    switch (button) {
        case XRButtons::GripButton:
            device.TryGetFeatureValue(xr::CommonUsages::gripButton, pressed);
            return true;
        case XRButtons::TriggerButton:
            device.TryGetFeatureValue(xr::CommonUsages::triggerButton, pressed);
            return true;
        case XRButtons::PrimaryButton:
            device.TryGetFeatureValue(xr::CommonUsages::primaryButton, pressed);
            return true;
        case XRButtons::SecondaryButton:
            device.TryGetFeatureValue(xr::CommonUsages::secondaryButton, pressed);
            return true;
        case XRButtons::Menu:
            device.TryGetFeatureValue(xr::CommonUsages::menuButton, pressed);
            return true;
        case XRButtons::ThumbstickClick:
            device.TryGetFeatureValue(xr::CommonUsages::primary2DAxisClick, pressed);
            return true;
        case XRButtons::JoystickTouch:
            device.TryGetFeatureValue(xr::CommonUsages::primary2DAxisTouch, pressed);
            return true;
        case XRButtons::PrimaryButtonTouch:
            device.TryGetFeatureValue(xr::CommonUsages::primaryTouch, pressed);
            return true;
        case XRButtons::SecondaryButtonTouch:
            device.TryGetFeatureValue(xr::CommonUsages::secondaryTouch, pressed);
            return true;
    }
    // Reached only by a value outside the cases, such as a cast integer; pressed is then
    // untouched.
    return false;
}

// Both joystick axes come from one two-dimensional reading: with the stick at (0.3, -0.8),
// JoystickX gives 0.3 and JoystickY -0.8. As in ReadButton, the result only tells whether the axis
// is a known case.
bool ReadAxis(const xr::InputDevice& device, XRAxis axis, float& value) {
    switch (axis) {
        case XRAxis::JoystickX:
            value = ReadJoystick(device).x;
            return true;
        case XRAxis::JoystickY:
            value = ReadJoystick(device).y;
            return true;
        case XRAxis::Trigger:
            device.TryGetFeatureValue(xr::CommonUsages::trigger, value);
            return true;
        case XRAxis::Grip:
            device.TryGetFeatureValue(xr::CommonUsages::grip, value);
            return true;
    }
    return false;
}

engine::Vector2 ReadJoystick(const xr::InputDevice& device) {
    // Starts at zero, so there is a defined, centred value to return if the device writes nothing.
    engine::Vector2 axis(0.0f, 0.0f);
    device.TryGetFeatureValue(xr::CommonUsages::primary2DAxis, axis);
    return axis;
}

}  // namespace tovra::controller_reading
