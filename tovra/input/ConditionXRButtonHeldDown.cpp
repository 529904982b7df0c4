/*
 * Reports the button's present state and keeps no memory between evaluations, unlike the press and
 * release conditions.
 */
#include "tovra/input/ConditionXRButtonHeldDown.h"

#include <fmt/format.h>

namespace tovra {

std::string ConditionXRButtonHeldDown::Summary() const {
    return fmt::format("{0} is held down", engine::EnumName(button));
}

bool ConditionXRButtonHeldDown::GetButtonStatus() {
    return ReadButton() && buttonPressed;
}

}  // namespace tovra
