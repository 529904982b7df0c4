#include "tovra/platform/characters/MotionDash.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void MotionDash::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_InSuccession", m_InSuccession);
    settings("m_DashInAir", m_DashInAir);
    settings("m_Cooldown", m_Cooldown);
}

}  // namespace characters
