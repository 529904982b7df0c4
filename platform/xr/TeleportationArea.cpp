/*
 * Fills a teleport request with the ray's hit point as the destination and this object's own
 * rotation, whatever the slope at the hit.
 */
#include "tovra/platform/xr/TeleportationArea.h"

#include "tovra/platform/engine/Transform.h"

namespace xr {

bool TeleportationArea::GenerateTeleportRequest(const XRBaseInteractor&,
                                                const physics::RaycastHit& hit,
                                                TeleportRequest& request) {
    request.destinationPosition = hit.point;
    request.destinationRotation = GetTransform().Rotation();
    return true;
}

}  // namespace xr
