/*
 * Wraps a derived Run in the two base settings and describes both to a visitor.
 */
#include "tovra/platform/characters/Condition.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

bool Condition::Check(Args& args) {
    if (!m_IsEnabled) {
        return true;
    }
    // Comparing with the sign does the negating: false from Run with m_Sign false gives true.
    return Run(args) == m_Sign;
}

void Condition::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Sign", m_Sign, "False negates the condition.");
    settings("m_IsEnabled", m_IsEnabled, "A switched-off condition is not run and counts as met.");
}

}  // namespace characters
