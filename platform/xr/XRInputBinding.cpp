/*
 * Reads one device feature as an amount and a pressed state, picking the read by the feature's
 * type.
 */
#include "tovra/platform/xr/XRInputBinding.h"

#include <glm/geometric.hpp>

namespace xr {

bool XRInputBinding::Read(const InputDevice& device, float& value) const {
    value = 0.0f;
    switch (FeatureTypeOf(m_Usage)) {
        case FeatureType::Bool: {
            bool pressed = false;
            device.TryGetFeatureValue(InputFeatureUsage<bool>{m_Usage}, pressed);
            value = pressed ? 1.0f : 0.0f;
            return pressed;
        }
        case FeatureType::Float:
            device.TryGetFeatureValue(InputFeatureUsage<float>{m_Usage}, value);
            return value >= m_PressThreshold;
        case FeatureType::Vector2: {
            engine::Vector2 axis;
            device.TryGetFeatureValue(InputFeatureUsage<engine::Vector2>{m_Usage}, axis);
            // The direction is dropped: an axis of (0.6, 0.8) and one of (-0.6, -0.8) both give
            // about 1.0, which passes a threshold of 0.5.
            value = glm::length(axis);
            return value >= m_PressThreshold;
        }
        default:
            return false;  // a pose is not an input
    }
}

}  // namespace xr
