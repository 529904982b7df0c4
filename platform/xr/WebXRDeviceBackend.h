#pragma once
// The browser's WebXR session as input devices: the headset from the viewer pose and two
// controllers from their input sources, read through the xr-standard gamepad mapping. The live
// page's glue hands each XR frame's state over (Connect/Disconnect on input-source changes,
// SetHeadsetPose, SetControllerPose, SetGamepad) before the scene steps; haptic impulses the
// scene sends are queued for the glue to play on the gamepad's haptic actuator.
//
// Poses come in WebXR's right-handed frame (y up, the viewer looking down -z) relative to a
// local-floor reference space, and are kept in the engine's left-handed frame (z forward), less
// the tracking origin (the live session puts it at the standing head, as the XR origin expects
// of a device-relative tracking space).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/xr/InputDeviceBackend.h"

namespace xr {

class WebXRDeviceBackend : public InputDeviceBackend {
public:
    enum class Slot { Headset, LeftController, RightController };
    static constexpr std::size_t kSlotCount = 3;

    // A pose as WebXR gives it: position, and orientation as x, y, z, w.
    struct XRPose {
        std::array<float, 3> position{0, 0, 0};
        std::array<float, 4> orientation{0, 0, 0, 1};
    };

    // One button of an xr-standard gamepad.
    struct GamepadButton {
        float value = 0;
        bool pressed = false;
        bool touched = false;
    };
    // The state of a controller's gamepad: buttons and axes by xr-standard index.
    struct Gamepad {
        std::vector<GamepadButton> buttons;
        std::vector<float> axes;
    };

    struct Impulse {
        Slot slot;
        std::uint32_t channel;
        float amplitude;
        float duration;
    };

    // WebXR's frame to the engine's: z turns round, and with it the sense of every rotation.
    static engine::Vector3 ToEnginePosition(const std::array<float, 3>& position);
    static engine::Quaternion ToEngineRotation(const std::array<float, 4>& orientation);

    // Subtracted from every position (engine frame).
    void SetTrackingOrigin(engine::Vector3 origin) { trackingOrigin_ = origin; }
    engine::Vector3 TrackingOrigin() const { return trackingOrigin_; }

    // A connect gives the slot a new device id (listed after the devices already connected),
    // so handles of the device that went before stay invalid; connecting a connected slot, or
    // disconnecting a free one, does nothing.
    void Connect(Slot slot);
    void Disconnect(Slot slot);
    bool IsSlotConnected(Slot slot) const { return State(slot).id != 0; }

    // Poses of a slot that is not connected are dropped. A controller's device pose is its
    // grip's position with its target ray's orientation, so that what it points with aims where
    // the hand points; without a grip space the target ray's position stands in.
    void SetHeadsetPose(const XRPose& viewer);
    void SetControllerPose(Slot slot, const XRPose* grip, const XRPose& targetRay);
    // Sets the pose as it is (engine frame, tracking origin already taken off).
    void SetDevicePose(Slot slot, engine::Vector3 position, engine::Quaternion rotation);
    engine::Vector3 DevicePosition(Slot slot) const { return State(slot).position; }
    engine::Quaternion DeviceRotation(Slot slot) const { return State(slot).rotation; }

    // The xr-standard mapping: 0 trigger, 1 squeeze, 3 thumbstick (press, touch), 4 A or X,
    // 5 B or Y (press, touch); axes 2 and 3 the thumbstick (axes 0 and 1, a touchpad, when it
    // has none), with forward read as +y. A missing button reads released, a missing or
    // non-finite axis 0; values are clamped to their ranges. The mapping has no menu button.
    void SetGamepad(Slot slot, const Gamepad& gamepad);
    // The feature values as they are (tests, and the live session replaying its own values).
    void SetFeature(Slot slot, FeatureUsage usage, bool value);
    void SetFeature(Slot slot, FeatureUsage usage, float value);
    void SetFeature(Slot slot, FeatureUsage usage, engine::Vector2 value);
    bool Button(Slot slot, FeatureUsage usage) const;
    float Axis(Slot slot, FeatureUsage usage) const;
    engine::Vector2 Stick(Slot slot, FeatureUsage usage) const;

    // Called with every impulse accepted, while the scene sends it (the live session logs it).
    std::function<void(const Impulse&)> impulseSent;
    // The impulses accepted since the last call, oldest first, for the glue to play; only
    // finite ones (amplitude clamped to 0..1, duration in seconds at least 0) are queued.
    std::vector<Impulse> TakeImpulses();

    void AppendDevices(InputDeviceCharacteristics wanted, std::vector<InputDevice>& list) override;
    bool IsConnected(std::uint64_t id) const override;
    std::string DeviceName(std::uint64_t id) const override;
    InputDeviceCharacteristics DeviceCharacteristics(std::uint64_t id) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage, bool& value) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage, float& value) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage, engine::Vector2& value) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage, engine::Vector3& value) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage,
                     engine::Quaternion& value) const override;
    bool SendHapticImpulse(std::uint64_t id, std::uint32_t channel, float amplitude,
                           float duration) override;

private:
    struct DeviceState {
        // 0 while disconnected; ids are never reused.
        std::uint64_t id = 0;
        std::uint64_t connectedOrder = 0;
        std::array<bool, kFeatureUsageCount> buttons{};
        std::array<float, kFeatureUsageCount> axes{};
        std::array<engine::Vector2, kFeatureUsageCount> sticks{};
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation = engine::maths::Identity();
    };

    static std::size_t Index(Slot slot) { return static_cast<std::size_t>(slot); }
    static std::size_t Index(FeatureUsage usage) { return static_cast<std::size_t>(usage); }
    DeviceState& State(Slot slot) { return devices_[Index(slot)]; }
    const DeviceState& State(Slot slot) const { return devices_[Index(slot)]; }
    // The slot of a connected device id, or nullptr.
    const DeviceState* Connected(std::uint64_t id, Slot* slot = nullptr) const;

    std::array<DeviceState, kSlotCount> devices_{};
    std::uint64_t lastId_ = 0;
    engine::Vector3 trackingOrigin_{0.0f};
    std::vector<Impulse> impulses_;
};

}  // namespace xr
