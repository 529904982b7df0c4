#include "tovra/platform/characters/UnitPlayer.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void UnitPlayer::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_IsControllable", m_IsControllable, "Whether the controls move the character.");
}

}  // namespace characters
