#include "tovra/platform/xr/RegisterXRTypes.h"

#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/TeleportationAnchor.h"
#include "tovra/platform/xr/TeleportationArea.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/TrackedPoseDriver.h"
#include "tovra/platform/xr/UIButton.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRInteractionManager.h"
#include "tovra/platform/xr/XROrigin.h"
#include "tovra/platform/xr/XRRayInteractor.h"
#include "tovra/platform/xr/XRSimpleInteractable.h"

namespace xr {

void RegisterXRTypes(scenefile::TypeRegistry& registry) {
    registry.Register<XROrigin>("XROrigin");
    registry.Register<TrackedPoseDriver>("TrackedPoseDriver");
    registry.Register<ActionBasedController>("ActionBasedController");
    registry.Register<XRInteractionManager>("XRInteractionManager");
    registry.RegisterBase<XRBaseInteractor>("XRBaseInteractor");
    registry.RegisterBase<XRBaseControllerInteractor>("XRBaseControllerInteractor");
    registry.Register<XRDirectInteractor>("XRDirectInteractor");
    registry.Register<XRRayInteractor>("XRRayInteractor");
    registry.RegisterBase<XRBaseInteractable>("XRBaseInteractable");
    registry.Register<XRSimpleInteractable>("XRSimpleInteractable");
    registry.RegisterBase<BaseTeleportationInteractable>("BaseTeleportationInteractable");
    registry.Register<TeleportationArea>("TeleportationArea");
    registry.Register<TeleportationAnchor>("TeleportationAnchor");
    registry.Register<TeleportationProvider>("TeleportationProvider");
    registry.Register<UIButton>("UIButton");
}

}  // namespace xr
