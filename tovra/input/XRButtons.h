/*
 * Defines the controller buttons as an enum, together with the table that pairs each one's name
 * with its number.
 */
#pragma once
// A hand controller's button, as named by scenes and summaries; ControllerReading maps each
// one to the boolean feature it reads.

#include "tovra/platform/engine/EnumDescription.h"

namespace tovra {

// The numbers are written out here and repeated in DescribeEnum below; a new button needs an entry
// in both, with the same value.
enum class XRButtons {
    GripButton = 0,
    TriggerButton = 1,
    PrimaryButton = 2,
    SecondaryButton = 3,
    Menu = 4,
    ThumbstickClick = 5,
    JoystickTouch = 6,
    PrimaryButtonTouch = 7,
    SecondaryButtonTouch = 8,
};

// The unnamed argument only selects this overload by its type; its value is not looked at.
inline const engine::EnumDescription& DescribeEnum(XRButtons) {
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid.
    static const engine::EnumDescription description("XRButtons", {
                                                                      {"GripButton", 0},
                                                                      {"TriggerButton", 1},
                                                                      {"PrimaryButton", 2},
                                                                      {"SecondaryButton", 3},
                                                                      {"Menu", 4},
                                                                      {"ThumbstickClick", 5},
                                                                      {"JoystickTouch", 6},
                                                                      {"PrimaryButtonTouch", 7},
                                                                      {"SecondaryButtonTouch", 8},
                                                                  });
    return description;
}

}  // namespace tovra
