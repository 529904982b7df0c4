#include "tovra/platform/xr/ActionBasedController.h"

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/TrackedPose.h"

namespace xr {

InputDevice ActionBasedController::Device() {
    return finder_.Device(InputDevices::Of(GetScene()), m_DeviceCharacteristics);
}

ActionBasedController::ActionBasedController() {
    m_SelectAction.m_Usage = FeatureUsage::GripButton;
    m_ActivateAction.m_Usage = FeatureUsage::TriggerButton;
    m_UIPressAction.m_Usage = FeatureUsage::TriggerButton;
    m_TeleportSelectAction.m_Usage = FeatureUsage::Primary2DAxis;
}

void ActionBasedController::DescribeSettings(engine::SettingsVisitor& settings) {
    DescribeCharacteristics(settings, "m_DeviceCharacteristics", m_DeviceCharacteristics);
    settings("m_EnableInputTracking", m_EnableInputTracking);
    settings("m_TrackingType", m_TrackingType);
    settings("m_EnableInputActions", m_EnableInputActions);
    settings("m_SelectAction", m_SelectAction);
    settings("m_ActivateAction", m_ActivateAction);
    settings("m_UIPressAction", m_UIPressAction);
    settings("m_TeleportSelectAction", m_TeleportSelectAction);
}

void ActionBasedController::OnEnable() {
    InputDevice device = Device();
    UpdateTracking(device);
}

void ActionBasedController::Update() {
    InputDevice device = Device();
    UpdateTracking(device);
    UpdateInput(device);
}

void ActionBasedController::OnDisable() {
    // A switched-off controller holds nothing down: interactors must not see a stale press.
    select_ = {};
    activate_ = {};
    uiPress_ = {};
    teleport_ = {};
}

void ActionBasedController::UpdateTracking(const InputDevice& device) {
    if (m_EnableInputTracking) {
        ApplyTrackedPose(device, m_TrackingType, GetTransform());
    }
}

void ActionBasedController::UpdateInput(const InputDevice& device) {
    if (!m_EnableInputActions) {
        select_.SetFrameState(false, 0.0f);
        activate_.SetFrameState(false, 0.0f);
        uiPress_.SetFrameState(false, 0.0f);
        teleport_.SetFrameState(false, 0.0f);
        return;
    }
    float value = 0.0f;
    bool active = m_SelectAction.Read(device, value);
    select_.SetFrameState(active, value);
    active = m_ActivateAction.Read(device, value);
    activate_.SetFrameState(active, value);
    active = m_UIPressAction.Read(device, value);
    uiPress_.SetFrameState(active, value);
    active = m_TeleportSelectAction.Read(device, value);
    teleport_.SetFrameState(active, value);
}

bool ActionBasedController::SendHapticImpulse(float amplitude, float duration) {
    return Device().SendHapticImpulse(0, amplitude, duration);
}

}  // namespace xr
