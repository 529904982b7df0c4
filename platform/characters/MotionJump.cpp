#include "tovra/platform/characters/MotionJump.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void MotionJump::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_CanJump", m_CanJump);
    settings("m_AirJumps", m_AirJumps);
    settings("m_JumpForce", m_JumpForce);
    settings("m_JumpCooldown", m_JumpCooldown);
}

}  // namespace characters
