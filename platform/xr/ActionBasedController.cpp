/*
 * Asks the finder for the device on each enable, update and haptic call instead of keeping a
 * handle of its own. Update hands that one handle first to the pose and then to the inputs, so
 * both come from the same device in a frame. The four interaction states are refilled on each
 * update and reset on disabling; interactors and the state report only read them.
 */
#include "tovra/platform/xr/ActionBasedController.h"

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/TrackedPose.h"

namespace xr {

InputDevice ActionBasedController::Device() {
    return finder_.Device(InputDevices::Of(GetScene()), m_DeviceCharacteristics);
}

// These are the bindings a controller has before its settings are visited, so a scene can override
// them. Activate and UI press share the trigger, so by default one pull drives both states.
ActionBasedController::ActionBasedController() {
    m_SelectAction.m_Usage = FeatureUsage::GripButton;
    m_ActivateAction.m_Usage = FeatureUsage::TriggerButton;
    m_UIPressAction.m_Usage = FeatureUsage::TriggerButton;
    m_TeleportSelectAction.m_Usage = FeatureUsage::Primary2DAxis;
}

void ActionBasedController::DescribeSettings(engine::SettingsVisitor& settings) {
    // Goes through the helper so that the combined flags appear as a list of single flags.
    DescribeCharacteristics(settings, "m_DeviceCharacteristics", m_DeviceCharacteristics,
                            "Which device is followed: the first connected one that has every "
                            "flag listed (Controller and Left or Right).");
    settings("m_EnableInputTracking", m_EnableInputTracking,
             "Whether the device's pose moves this object.");
    settings("m_TrackingType", m_TrackingType,
             "Which of the device's position and rotation are applied.");
    settings("m_EnableInputActions", m_EnableInputActions,
             "Whether the select, activate, UI press and teleport inputs are read.");
    settings("m_SelectAction", m_SelectAction, "Selects what the interactors point at or touch.");
    settings("m_ActivateAction", m_ActivateAction, "Activates what is selected.");
    settings("m_UIPressAction", m_UIPressAction, "Presses the UI button a ray points at.");
    settings("m_TeleportSelectAction", m_TeleportSelectAction,
             "Aims and releases the teleport ray.");
}

// Applies the pose at once, so the object does not wait for its first Update to be in place. The
// inputs are left to Update.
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

// With tracking off the transform is left where it is, not reset.
void ActionBasedController::UpdateTracking(const InputDevice& device) {
    if (m_EnableInputTracking) {
        ApplyTrackedPose(device, m_TrackingType, GetTransform());
    }
}

void ActionBasedController::UpdateInput(const InputDevice& device) {
    // Released values are still fed in when input actions are off; returning without them would
    // leave the last press standing.
    if (!m_EnableInputActions) {
        select_.SetFrameState(false, 0.0f);
        activate_.SetFrameState(false, 0.0f);
        uiPress_.SetFrameState(false, 0.0f);
        teleport_.SetFrameState(false, 0.0f);
        return;
    }
    // Both variables are reused for all four bindings, so each result must be stored before the
    // next Read overwrites it.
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

// Uses haptic channel 0 of whichever device is found at the moment of the call.
bool ActionBasedController::SendHapticImpulse(float amplitude, float duration) {
    return Device().SendHapticImpulse(0, amplitude, duration);
}

// Reports the states as Update or OnDisable last left them, without reading the device again.
void ActionBasedController::DescribeState(engine::SettingsVisitor& state) {
    state.Report("selectActive", select_.active, "Whether its select input is held.");
    state.Report("activateActive", activate_.active, "Whether its activate input is held.");
    state.Report("uiPressActive", uiPress_.active, "Whether its UI press input is held.");
    state.Report("teleportActive", teleport_.active, "Whether its teleport input is held.");
}

}  // namespace xr
