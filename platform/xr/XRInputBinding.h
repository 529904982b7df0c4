#pragma once
// A controller input bound to one device feature: a button is held while it reads true, a float
// (trigger, grip) while it is at or past the threshold, a stick while its length is.

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/xr/InputDevice.h"
#include "tovra/platform/xr/InputFeatureUsage.h"

namespace xr {

struct XRInputBinding {
    FeatureUsage m_Usage = FeatureUsage::TriggerButton;
    float m_PressThreshold = 0.5f;

    // Reads the device; `value` gets the raw amount (see InteractionState).
    bool Read(const InputDevice& device, float& value) const;

    void DescribeSettings(engine::SettingsVisitor& settings) {
        settings("m_Usage", m_Usage,
                 "The controller feature read (a button, or an axis compared with the threshold).");
        settings("m_PressThreshold", m_PressThreshold,
                 {"0..1", "An axis at or above this counts as pressed."});
    }
};

}  // namespace xr
