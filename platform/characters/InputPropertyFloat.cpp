/*
 * Describes the slot as its wrapped source alone, passed under a null name.
 */
#include "tovra/platform/characters/InputPropertyFloat.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void InputPropertyFloat::DescribeSettings(engine::SettingsVisitor& settings) {
    settings(nullptr, m_Source);
}

}  // namespace characters
