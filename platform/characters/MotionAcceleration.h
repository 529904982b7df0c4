#pragma once
// The acceleration record of a motion unit: whether requests ease in and out, and the rates
// (per second) used toward longer and shorter requested velocities.

#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class MotionAcceleration : public engine::Reflectable {
public:
    bool m_UseAcceleration = true;
    float m_Acceleration = 10.0f;
    float m_Deceleration = 4.0f;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
};

}  // namespace characters
