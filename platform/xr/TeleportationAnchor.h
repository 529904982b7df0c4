#pragma once
// A fixed teleport destination (a marked spot): wherever the ray rests on it, the rig lands on
// the anchor transform and, by default, faces its forward.

#include "tovra/platform/engine/Object.h"
#include "tovra/platform/xr/BaseTeleportationInteractable.h"

namespace engine {
class Transform;
}

namespace xr {

class TeleportationAnchor : public BaseTeleportationInteractable {
public:
    TeleportationAnchor() { m_MatchOrientation = MatchOrientation::TargetUpAndForward; }

    // The spot and facing; this object's transform when unset.
    engine::Ref<engine::Transform> m_TeleportAnchorTransform;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

protected:
    bool GenerateTeleportRequest(const XRBaseInteractor& interactor, const physics::RaycastHit& hit,
                                 TeleportRequest& request) override;
};

}  // namespace xr
