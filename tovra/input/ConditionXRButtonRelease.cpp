/*
 * Detects a release by comparing each reading with the one before: down, down, up, up gives true
 * only at the third.
 */
#include "tovra/input/ConditionXRButtonRelease.h"

#include <fmt/format.h>

namespace tovra {

std::string ConditionXRButtonRelease::Summary() const {
    return fmt::format("{0} just released", engine::EnumName(button));
}

bool ConditionXRButtonRelease::GetButtonStatus() {
    if (!ReadButton()) {
        return false;
    }
    const bool released = buttonPressedLastFrame && !buttonPressed;
    // Stored after the comparison, which needs the old value; a failed read leaves it unchanged.
    buttonPressedLastFrame = buttonPressed;
    return released;
}

}  // namespace tovra
