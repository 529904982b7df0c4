/*
 * Fills a teleport request from one fixed transform, so neither the interactor nor the ray's hit
 * point plays a part in where the rig lands.
 */
#include "tovra/platform/xr/TeleportationAnchor.h"

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace xr {

void TeleportationAnchor::DescribeSettings(engine::SettingsVisitor& settings) {
    BaseTeleportationInteractable::DescribeSettings(settings);
    settings("m_TeleportAnchorTransform", m_TeleportAnchorTransform,
             "Where the player lands and which way it faces (this object when null).");
}

bool TeleportationAnchor::GenerateTeleportRequest(const XRBaseInteractor&,
                                                  const physics::RaycastHit&,
                                                  TeleportRequest& request) {
    engine::Transform* anchor = m_TeleportAnchorTransform.Get();
    // Chosen anew for each request, so moving or reassigning the anchor transform takes effect at
    // the next teleport.
    const engine::Transform& spot = anchor != nullptr ? *anchor : GetTransform();
    request.destinationPosition = spot.Position();
    request.destinationRotation = spot.Rotation();
    return true;
}

}  // namespace xr
