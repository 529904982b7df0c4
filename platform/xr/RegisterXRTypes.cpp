#include "platform/xr/RegisterXRTypes.h"

#include "platform/scenefile/TypeRegistry.h"
#include "platform/xr/ActionBasedController.h"
#include "platform/xr/TeleportationAnchor.h"
#include "platform/xr/TeleportationArea.h"
#include "platform/xr/TeleportationProvider.h"
#include "platform/xr/TrackedPoseDriver.h"
#include "platform/xr/UIButton.h"
#include "platform/xr/XRDirectInteractor.h"
#include "platform/xr/XRInteractionManager.h"
#include "platform/xr/XROrigin.h"
#include "platform/xr/XRRayInteractor.h"
#include "platform/xr/XRSimpleInteractable.h"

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
