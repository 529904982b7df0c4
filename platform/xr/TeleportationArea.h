#pragma once
// A teleport destination surface (a floor): the rig lands where the teleport ray rests on it.

#include "tovra/platform/xr/BaseTeleportationInteractable.h"

namespace xr {

class TeleportationArea : public BaseTeleportationInteractable {
protected:
    bool GenerateTeleportRequest(const XRBaseInteractor& interactor, const physics::RaycastHit& hit,
                                 TeleportRequest& request) override;
};

}  // namespace xr
