#pragma once
// A hand controller of the rig: finds its device by characteristics, puts the device's pose on
// its transform (relative to its parent), and turns the device's features into the interaction
// inputs its interactors read each frame (select, activate, UI press, teleport). Sends haptic
// impulses to its device. Runs after the pose drivers and before the interaction manager.

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"
#include "tovra/platform/xr/InputDeviceFinder.h"
#include "tovra/platform/xr/InteractionState.h"
#include "tovra/platform/xr/TrackingType.h"
#include "tovra/platform/xr/XRInputBinding.h"

namespace xr {

class ActionBasedController : public engine::Component {
public:
    static constexpr int kExecutionOrder = -29000;

    ActionBasedController();

    InputDeviceCharacteristics m_DeviceCharacteristics =
        InputDeviceCharacteristics::Controller | InputDeviceCharacteristics::Right;
    bool m_EnableInputTracking = true;
    TrackingType m_TrackingType = TrackingType::RotationAndPosition;
    bool m_EnableInputActions = true;
    XRInputBinding m_SelectAction;
    XRInputBinding m_ActivateAction;
    XRInputBinding m_UIPressAction;
    XRInputBinding m_TeleportSelectAction;

    int ExecutionOrder() const override { return kExecutionOrder; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeState(engine::SettingsVisitor& state) override;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    const InteractionState& SelectInteractionState() const { return select_; }
    const InteractionState& ActivateInteractionState() const { return activate_; }
    const InteractionState& UIPressInteractionState() const { return uiPress_; }
    const InteractionState& TeleportInteractionState() const { return teleport_; }

    InputDevice Device();

    // Amplitude as the device takes it, duration in seconds; answers whether the device took it
    // (false with no device, or one without haptics).
    bool SendHapticImpulse(float amplitude, float duration);

private:
    void UpdateTracking(const InputDevice& device);
    void UpdateInput(const InputDevice& device);

    InputDeviceFinder finder_;
    InteractionState select_;
    InteractionState activate_;
    InteractionState uiPress_;
    InteractionState teleport_;
};

}  // namespace xr
