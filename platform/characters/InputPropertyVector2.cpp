/*
 * Describes the slot as its wrapped source alone, passed under a null name.
 */
#include "tovra/platform/characters/InputPropertyVector2.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void InputPropertyVector2::DescribeSettings(engine::SettingsVisitor& settings) {
    settings(nullptr, m_Source);
}

}  // namespace characters
