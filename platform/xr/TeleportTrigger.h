#pragma once
// Which moment of an interaction with a teleport area or anchor sends the teleport.

#include "tovra/platform/engine/EnumDescription.h"

namespace xr {

enum class TeleportTrigger { OnSelectExited, OnSelectEntered, OnActivated, OnDeactivated };

inline const engine::EnumDescription& DescribeEnum(TeleportTrigger) {
    static const engine::EnumDescription description(
        "TeleportTrigger",
        {{"OnSelectExited", 0}, {"OnSelectEntered", 1}, {"OnActivated", 2}, {"OnDeactivated", 3}});
    return description;
}

}  // namespace xr
