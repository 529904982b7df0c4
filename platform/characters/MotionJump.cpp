/*
 * Passes the jump record's settings to the visitor, with hints and units.
 */
#include "tovra/platform/characters/MotionJump.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void MotionJump::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_CanJump", m_CanJump, "Whether the character can jump.");
    settings("m_AirJumps", m_AirJumps, "Jumps allowed in the air before landing again.");
    // With the default 5 m/s and a gravity of 9.81 m/s², the peak is 25 / 19.62, about 1.27 m.
    settings("m_JumpForce", m_JumpForce,
             {"m/s", "Upward speed at take-off: the jump peaks near force² / (2 x gravity)."});
    settings("m_JumpCooldown", m_JumpCooldown, {"s", "Time before the next jump."});
}

}  // namespace characters
