/*
 * Exposes the source's single setting, the same field that Read returns, to the visitor.
 */
#include "tovra/platform/characters/InputValueFloatConstant.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void InputValueFloatConstant::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Value", m_Value, "The value read every frame.");
}

}  // namespace characters
