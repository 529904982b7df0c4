/*
 * Formats a fixed number for display and describes the same field to a settings visitor.
 */
#include "tovra/platform/characters/GetDecimalConstant.h"

#include <fmt/format.h>

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

std::string GetDecimalConstant::Text() const {
    return fmt::format("{}", m_Value);
}

void GetDecimalConstant::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Value", m_Value, "The number given.");
}

}  // namespace characters
