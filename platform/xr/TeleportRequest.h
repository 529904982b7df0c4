#pragma once
// Where a teleport takes the rig: the spot for the player's feet and the target's rotation,
// with how much of that rotation the rig takes on.

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/xr/MatchOrientation.h"

namespace xr {

struct TeleportRequest {
    engine::Vector3 destinationPosition{0.0f};
    engine::Quaternion destinationRotation{1.0f, 0.0f, 0.0f, 0.0f};
    MatchOrientation matchOrientation = MatchOrientation::WorldSpaceUp;
    double requestTime = 0.0;
};

}  // namespace xr
