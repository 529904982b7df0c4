/*
 * Passes the dash record's three settings to the visitor under their field names, with hints; only
 * the cooldown carries a unit.
 */
#include "tovra/platform/characters/MotionDash.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void MotionDash::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_InSuccession", m_InSuccession, "Dashes allowed in a row.");
    settings("m_DashInAir", m_DashInAir, "Whether a dash may start in the air.");
    settings("m_Cooldown", m_Cooldown, {"s", "Time before the next dash."});
}

}  // namespace characters
