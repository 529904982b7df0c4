#pragma once
// How a teleport turns the rig: keep it upright to the world, align it with the target's up,
// also face the target's forward, or leave its rotation alone.

#include "tovra/platform/engine/EnumDescription.h"

namespace xr {

enum class MatchOrientation { WorldSpaceUp, TargetUp, TargetUpAndForward, None };

inline const engine::EnumDescription& DescribeEnum(MatchOrientation) {
    static const engine::EnumDescription description(
        "MatchOrientation",
        {{"WorldSpaceUp", 0}, {"TargetUp", 1}, {"TargetUpAndForward", 2}, {"None", 3}});
    return description;
}

}  // namespace xr
