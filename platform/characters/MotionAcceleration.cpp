#include "tovra/platform/characters/MotionAcceleration.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void MotionAcceleration::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_UseAcceleration", m_UseAcceleration);
    settings("m_Acceleration", m_Acceleration);
    settings("m_Deceleration", m_Deceleration);
}

}  // namespace characters
