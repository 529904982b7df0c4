/*
 * Keeps the state of three device slots and answers the engine's device queries from it. The
 * setters work by slot and convert WebXR poses and gamepad values to the engine's conventions,
 * while the queries work by device id, which Connected looks up on each call, so an id from before
 * a reconnect finds nothing. Connect has to come before the pose and gamepad setters, which drop
 * data for a free slot. Haptic impulses travel the other way, waiting in a queue until
 * TakeImpulses empties it.
 */
#include "tovra/platform/xr/WebXRDeviceBackend.h"

#include <algorithm>
#include <cmath>

#include "tovra/platform/xr/InputDevice.h"

namespace xr {

namespace {

using Slot = WebXRDeviceBackend::Slot;

// Indexed by Slot, so the names must stay in the enum's order.
constexpr const char* kNames[WebXRDeviceBackend::kSlotCount] = {"Headset", "Left Controller",
                                                                "Right Controller"};

InputDeviceCharacteristics CharacteristicsOf(Slot slot) {
    using C = InputDeviceCharacteristics;
    switch (slot) {
        case Slot::Headset:
            return C::HeadMounted | C::TrackedDevice;
        case Slot::LeftController:
            return C::HeldInHand | C::TrackedDevice | C::Controller | C::Left;
        case Slot::RightController:
            return C::HeldInHand | C::TrackedDevice | C::Controller | C::Right;
    }
    return C::None;
}

// xr-standard button indices.
constexpr std::size_t kTrigger = 0;
constexpr std::size_t kSqueeze = 1;
// Index 2 is the touchpad's button in this mapping and is not read.
constexpr std::size_t kThumbstick = 3;
constexpr std::size_t kPrimary = 4;
constexpr std::size_t kSecondary = 5;

WebXRDeviceBackend::GamepadButton ButtonAt(const WebXRDeviceBackend::Gamepad& gamepad,
                                           std::size_t index) {
    // A gamepad with four buttons has no index 4 or 5, so its primary and secondary buttons read
    // as a default, released one.
    return index < gamepad.buttons.size() ? gamepad.buttons[index]
                                          : WebXRDeviceBackend::GamepadButton{};
}

float AxisAt(const WebXRDeviceBackend::Gamepad& gamepad, std::size_t index) {
    const float value = index < gamepad.axes.size() ? gamepad.axes[index] : 0.0f;
    // Finiteness is tested first because NaN passes through clamp unchanged. An infinite axis
    // becomes 0 as well, not full deflection.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

float Unit(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// One bad component rejects the whole pose, so the slot keeps its last good one instead of a
// mixture.
bool Finite(const WebXRDeviceBackend::XRPose& pose) {
    for (float value : pose.position) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    for (float value : pose.orientation) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

engine::Vector3 WebXRDeviceBackend::ToEnginePosition(const std::array<float, 3>& position) {
    // A point two metres ahead of the viewer, (1, 1.6, -2), becomes (1, 1.6, 2).
    return engine::Vector3(position[0], position[1], -position[2]);
}

// A quarter turn to the left, about (0, 0.71, 0, 0.71) in WebXR, becomes w 0.71 and y -0.71, which
// is still a left turn in the left-handed frame.
engine::Quaternion WebXRDeviceBackend::ToEngineRotation(const std::array<float, 4>& orientation) {
    // Mirroring z keeps the rotation's z component and negates x and y. glm's quaternion
    // constructor takes w first.
    engine::Quaternion rotation(orientation[3], -orientation[0], -orientation[1], orientation[2]);
    const float length = glm::length(rotation);
    // Input that is slightly off unit length is normalized, and an all-zero quaternion, which
    // cannot be, becomes the identity.
    return length > 0.0f ? rotation / length : engine::maths::Identity();
}

void WebXRDeviceBackend::Connect(Slot slot) {
    DeviceState& state = State(slot);
    if (state.id != 0) {
        return;
    }
    // Disconnect leaves the old pose and feature values in the slot, so they are wiped here and
    // the new device starts from defaults.
    state = DeviceState{};
    // The first id is 1, which keeps 0 free to mean disconnected. Ids only grow, so they also
    // serve as the connection order.
    state.id = ++lastId_;
    state.connectedOrder = state.id;
}

void WebXRDeviceBackend::Disconnect(Slot slot) {
    // Clearing the id is enough to make the device's handles fail. Accessors that go by slot, such
    // as DevicePosition, still give the last values until the next Connect.
    State(slot).id = 0;
}

void WebXRDeviceBackend::SetHeadsetPose(const XRPose& viewer) {
    if (!Finite(viewer)) {
        return;
    }
    // The origin is in the engine's frame, so it is taken off after the conversion. With an origin
    // of (0, 1.6, 0), a viewer at (0, 1.7, -0.5) is stored as (0, 0.1, 0.5). A later change of
    // origin does not move poses already stored.
    SetDevicePose(Slot::Headset, ToEnginePosition(viewer.position) - trackingOrigin_,
                  ToEngineRotation(viewer.orientation));
}

void WebXRDeviceBackend::SetControllerPose(Slot slot, const XRPose* grip, const XRPose& targetRay) {
    // A bad grip drops the whole update and does not fall back on the target ray, which would make
    // the held position jump.
    if (!Finite(targetRay) || (grip != nullptr && !Finite(*grip))) {
        return;
    }
    const XRPose& held = grip != nullptr ? *grip : targetRay;
    SetDevicePose(slot, ToEnginePosition(held.position) - trackingOrigin_,
                  ToEngineRotation(targetRay.orientation));
}

void WebXRDeviceBackend::SetDevicePose(Slot slot, engine::Vector3 position,
                                       engine::Quaternion rotation) {
    DeviceState& state = State(slot);
    if (state.id == 0) {
        return;
    }
    state.position = position;
    state.rotation = rotation;
}

void WebXRDeviceBackend::SetGamepad(Slot slot, const Gamepad& gamepad) {
    if (State(slot).id == 0 || slot == Slot::Headset) {
        return;
    }
    const GamepadButton trigger = ButtonAt(gamepad, kTrigger);
    const GamepadButton squeeze = ButtonAt(gamepad, kSqueeze);
    const GamepadButton thumbstick = ButtonAt(gamepad, kThumbstick);
    const GamepadButton primary = ButtonAt(gamepad, kPrimary);
    const GamepadButton secondary = ButtonAt(gamepad, kSecondary);
    // The analogue value and the pressed flag are stored separately, so the button state is the
    // gamepad's own verdict and not a threshold applied here.
    SetFeature(slot, FeatureUsage::Trigger, Unit(trigger.value));
    SetFeature(slot, FeatureUsage::TriggerButton, trigger.pressed);
    SetFeature(slot, FeatureUsage::Grip, Unit(squeeze.value));
    SetFeature(slot, FeatureUsage::GripButton, squeeze.pressed);
    SetFeature(slot, FeatureUsage::Primary2DAxisClick, thumbstick.pressed);
    // A press also counts as a touch, so a gamepad that reports only presses never shows a button
    // pressed but untouched.
    SetFeature(slot, FeatureUsage::Primary2DAxisTouch, thumbstick.touched || thumbstick.pressed);
    SetFeature(slot, FeatureUsage::PrimaryButton, primary.pressed);
    SetFeature(slot, FeatureUsage::PrimaryTouch, primary.touched || primary.pressed);
    SetFeature(slot, FeatureUsage::SecondaryButton, secondary.pressed);
    SetFeature(slot, FeatureUsage::SecondaryTouch, secondary.touched || secondary.pressed);
    SetFeature(slot, FeatureUsage::MenuButton, false);
    // The gamepad's y is down-positive; the engine's stick reads forward as +y.
    const std::size_t first = gamepad.axes.size() >= 4 ? 2 : 0;
    // Axes of {0, 0, 0.5, -1} start at index 2 and give (0.5, 1), the stick fully forward. With
    // only two axes, indices 0 and 1 are read.
    SetFeature(slot, FeatureUsage::Primary2DAxis,
               engine::Vector2(AxisAt(gamepad, first), -AxisAt(gamepad, first + 1)));
}

// A usage of another type is silently dropped, so each of the three overloads writes only entries
// that belong to its own array. The slot need not be connected, but the next Connect wipes
// whatever was set.
void WebXRDeviceBackend::SetFeature(Slot slot, FeatureUsage usage, bool value) {
    if (IsKnownFeatureUsage(usage) && FeatureTypeOf(usage) == FeatureType::Bool) {
        State(slot).buttons[Index(usage)] = value;
    }
}

void WebXRDeviceBackend::SetFeature(Slot slot, FeatureUsage usage, float value) {
    if (IsKnownFeatureUsage(usage) && FeatureTypeOf(usage) == FeatureType::Float) {
        State(slot).axes[Index(usage)] = value;
    }
}

void WebXRDeviceBackend::SetFeature(Slot slot, FeatureUsage usage, engine::Vector2 value) {
    if (IsKnownFeatureUsage(usage) && FeatureTypeOf(usage) == FeatureType::Vector2) {
        State(slot).sticks[Index(usage)] = value;
    }
}

bool WebXRDeviceBackend::Button(Slot slot, FeatureUsage usage) const {
    // The usage is checked before it serves as an array index. One of another type reads false,
    // since SetFeature never writes its entry here.
    return IsKnownFeatureUsage(usage) && State(slot).buttons[Index(usage)];
}

float WebXRDeviceBackend::Axis(Slot slot, FeatureUsage usage) const {
    return IsKnownFeatureUsage(usage) ? State(slot).axes[Index(usage)] : 0.0f;
}

engine::Vector2 WebXRDeviceBackend::Stick(Slot slot, FeatureUsage usage) const {
    return IsKnownFeatureUsage(usage) ? State(slot).sticks[Index(usage)] : engine::Vector2(0.0f);
}

std::vector<WebXRDeviceBackend::Impulse> WebXRDeviceBackend::TakeImpulses() {
    std::vector<Impulse> taken;
    // The swap leaves the queue empty, so each impulse is handed over once.
    taken.swap(impulses_);
    return taken;
}

const WebXRDeviceBackend::DeviceState* WebXRDeviceBackend::Connected(std::uint64_t id,
                                                                     Slot* slot) const {
    // Free slots hold id 0, so without this test an id of 0 would match the first of them.
    if (id == 0) {
        return nullptr;
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (devices_[i].id == id) {
            if (slot != nullptr) {
                *slot = static_cast<Slot>(i);
            }
            return &devices_[i];
        }
    }
    return nullptr;
}

void WebXRDeviceBackend::AppendDevices(InputDeviceCharacteristics wanted,
                                       std::vector<InputDevice>& list) {
    // Indices are sorted instead of the devices, because a device's place in the array is its
    // slot. If the left controller connected first, then the headset, then the right controller,
    // the order becomes 1, 0, 2. The initial list must name every slot.
    std::array<std::size_t, kSlotCount> order{0, 1, 2};
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return devices_[a].connectedOrder < devices_[b].connectedOrder;
    });
    for (std::size_t index : order) {
        const DeviceState& state = devices_[index];
        // Free slots are sorted along with the rest, under their old order number, and are passed
        // over here.
        if (state.id != 0 &&
            HasAllCharacteristics(CharacteristicsOf(static_cast<Slot>(index)), wanted)) {
            // The handle carries the id and not the slot, so it does not carry over to the next
            // device in the same slot.
            list.emplace_back(this, state.id);
        }
    }
}

bool WebXRDeviceBackend::IsConnected(std::uint64_t id) const {
    return Connected(id) != nullptr;
}

std::string WebXRDeviceBackend::DeviceName(std::uint64_t id) const {
    Slot slot{};
    return Connected(id, &slot) != nullptr ? kNames[Index(slot)] : std::string();
}

InputDeviceCharacteristics WebXRDeviceBackend::DeviceCharacteristics(std::uint64_t id) const {
    Slot slot{};
    return Connected(id, &slot) != nullptr ? CharacteristicsOf(slot)
                                           : InputDeviceCharacteristics::None;
}

// On failure the caller's value is left as it was; the other overloads keep to the same rule.
bool WebXRDeviceBackend::ReadFeature(std::uint64_t id, FeatureUsage usage, bool& value) const {
    const DeviceState* state = Connected(id);
    if (state == nullptr || !IsKnownFeatureUsage(usage) ||
        FeatureTypeOf(usage) != FeatureType::Bool) {
        return false;
    }
    value = state->buttons[Index(usage)];
    return true;
}

bool WebXRDeviceBackend::ReadFeature(std::uint64_t id, FeatureUsage usage, float& value) const {
    const DeviceState* state = Connected(id);
    if (state == nullptr || !IsKnownFeatureUsage(usage) ||
        FeatureTypeOf(usage) != FeatureType::Float) {
        return false;
    }
    value = state->axes[Index(usage)];
    return true;
}

bool WebXRDeviceBackend::ReadFeature(std::uint64_t id, FeatureUsage usage,
                                     engine::Vector2& value) const {
    const DeviceState* state = Connected(id);
    if (state == nullptr || !IsKnownFeatureUsage(usage) ||
        FeatureTypeOf(usage) != FeatureType::Vector2) {
        return false;
    }
    value = state->sticks[Index(usage)];
    return true;
}

bool WebXRDeviceBackend::ReadFeature(std::uint64_t id, FeatureUsage usage,
                                     engine::Vector3& value) const {
    const DeviceState* state = Connected(id);
    // Position is the one Vector3 feature kept, in a field of its own, so the usage is compared
    // directly and no array is indexed. Rotation is handled alike below.
    if (state == nullptr || usage != FeatureUsage::DevicePosition) {
        return false;
    }
    value = state->position;
    return true;
}

bool WebXRDeviceBackend::ReadFeature(std::uint64_t id, FeatureUsage usage,
                                     engine::Quaternion& value) const {
    const DeviceState* state = Connected(id);
    if (state == nullptr || usage != FeatureUsage::DeviceRotation) {
        return false;
    }
    value = state->rotation;
    return true;
}

bool WebXRDeviceBackend::SendHapticImpulse(std::uint64_t id, std::uint32_t channel, float amplitude,
                                           float duration) {
    Slot slot{};
    // A headset has no vibration motor.
    if (Connected(id, &slot) == nullptr || slot == Slot::Headset) {
        return false;
    }
    const Impulse impulse{slot, channel, amplitude, duration};
    // The listener gets the impulse as it was sent, before clamping, including non-finite ones
    // that are not queued.
    if (impulseSent) {
        impulseSent(impulse);
    }
    if (std::isfinite(amplitude) && std::isfinite(duration)) {
        // An amplitude of 1.5 with a duration of -1 is queued as 1 and 0.
        impulses_.push_back(
            Impulse{slot, channel, std::clamp(amplitude, 0.0f, 1.0f), std::max(duration, 0.0f)});
    }
    return true;
}

}  // namespace xr
