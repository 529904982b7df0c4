/*
 * Offers the control flag as a setting and reports the input direction as state, after whatever
 * the Unit base reports.
 */
#include "tovra/platform/characters/UnitPlayer.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void UnitPlayer::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_IsControllable", m_IsControllable, "Whether the controls move the character.");
}

void UnitPlayer::DescribeState(engine::SettingsVisitor& state) {
    Unit::DescribeState(state);
    state.Report("inputDirection", inputDirection_, "What the controls ask for this frame.");
}

}  // namespace characters
