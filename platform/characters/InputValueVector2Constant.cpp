/*
 * Exposes the source's single setting, the same vector that Read returns, to the settings visitor.
 */
#include "tovra/platform/characters/InputValueVector2Constant.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void InputValueVector2Constant::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Value", m_Value, "The value read every frame.");
}

}  // namespace characters
