/*
 * Detects a press by comparing each reading with the one before: up, down, down, up gives true
 * only at the second.
 */
#include "tovra/input/ConditionXRButtonPress.h"

#include <fmt/format.h>

namespace tovra {

std::string ConditionXRButtonPress::Summary() const {
    return fmt::format("{0} just pressed", engine::EnumName(button));
}

bool ConditionXRButtonPress::GetButtonStatus() {
    if (!ReadButton()) {
        return false;
    }
    const bool pressed = buttonPressed && !buttonPressedLastFrame;
    // Stored after the comparison, which needs the old value; a failed read leaves it unchanged.
    buttonPressedLastFrame = buttonPressed;
    return pressed;
}

}  // namespace tovra
