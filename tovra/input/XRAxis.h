#pragma once
// A hand controller's analog axis, as named by scenes and summaries; ControllerReading maps
// each one to the feature it reads.

#include "tovra/platform/engine/EnumDescription.h"

namespace tovra {

enum class XRAxis {
    JoystickX = 0,
    JoystickY = 1,
    Trigger = 2,
    Grip = 3,
};

inline const engine::EnumDescription& DescribeEnum(XRAxis) {
    static const engine::EnumDescription description("XRAxis", {
                                                                   {"JoystickX", 0},
                                                                   {"JoystickY", 1},
                                                                   {"Trigger", 2},
                                                                   {"Grip", 3},
                                                               });
    return description;
}

}  // namespace tovra
