#pragma once
// Which hand controllers a haptic instruction makes vibrate.

#include "tovra/platform/engine/EnumDescription.h"

namespace tovra {

enum class HapticTargets { Right = 0, Left = 1, Both = 2 };

inline const engine::EnumDescription& DescribeEnum(HapticTargets) {
    static const engine::EnumDescription description("HapticTargets",
                                                     {{"Right", 0}, {"Left", 1}, {"Both", 2}});
    return description;
}

}  // namespace tovra
