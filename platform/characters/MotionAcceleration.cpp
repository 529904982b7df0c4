/*
 * Passes the acceleration record's settings to the visitor, each with a hint.
 */
#include "tovra/platform/characters/MotionAcceleration.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void MotionAcceleration::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_UseAcceleration", m_UseAcceleration,
             "Whether speed builds up and falls off, or changes at once.");
    settings("m_Acceleration", m_Acceleration, {"m/s²", "How fast speed builds up."});
    // A rate in 1/s, unlike the m/s² above, so the two numbers are not directly comparable.
    settings("m_Deceleration", m_Deceleration,
             {"1/s", "Drag that slows the body when the stick asks for less speed."});
}

}  // namespace characters
