#pragma once
// Which parts of a tracked pose a component applies to its transform.

#include "tovra/platform/engine/EnumDescription.h"

namespace xr {

enum class TrackingType { RotationAndPosition, RotationOnly, PositionOnly };

inline const engine::EnumDescription& DescribeEnum(TrackingType) {
    static const engine::EnumDescription description(
        "TrackingType", {{"RotationAndPosition", 0}, {"RotationOnly", 1}, {"PositionOnly", 2}});
    return description;
}

}  // namespace xr
