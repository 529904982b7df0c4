/*
 * Fills a type registry with the XR components, one chained call for each: the template argument
 * gives the C++ type, the string its registered name, and Description attaches a text to the
 * entry. Concrete components go through Register, while the general kinds (any interactor, any
 * interactable, a place to teleport to) go through RegisterBase. A component added to the XR layer
 * becomes nameable by this function only once it has an entry here.
 */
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
    // The string is what gets registered, not the C++ identifier: a class can be renamed as long
    // as its string stays, while changing the string cuts off scene files that use the old name.
    // Neighbouring literals in a description are joined with nothing between them, so each piece
    // but the last ends in a space; without it this text would read "trackedspace".
    registry.Register<XROrigin>("XROrigin")
        .Description(
            "The root of a tracked rig: holds the camera offset object that lifts the tracked "
            "space to standing height, and moves the rig so the camera's floor point lands where "
            "asked.");
    registry.Register<TrackedPoseDriver>("TrackedPoseDriver")
        .Description(
            "Puts a tracked device's pose (the headset's, usually) on this object, relative to its "
            "parent.");
    registry.Register<ActionBasedController>("ActionBasedController")
        .Description(
            "A hand controller: follows a tracked controller and reads its select, activate, UI "
            "press and teleport inputs; sends haptic impulses to it.");
    registry.Register<XRInteractionManager>("XRInteractionManager")
        .Description(
            "Runs every interactor each frame and raises hover, select and UI hover events; a "
            "scene needs one (the first interactor makes one when missing).");
    // Entries made with RegisterBase stand ahead of the more specific ones of their family: this
    // one and the controller-driven kind come before the direct and ray interactors.
    registry.RegisterBase<XRBaseInteractor>("XRBaseInteractor")
        .Description("Any interactor: something that hovers and selects interactables.");
    registry.RegisterBase<XRBaseControllerInteractor>("XRBaseControllerInteractor")
        .Description("An interactor driven by a controller's inputs.");
    registry.Register<XRDirectInteractor>("XRDirectInteractor")
        .Description(
            "Touches what overlaps a small sphere around the hand, nearest first, and selects it "
            "with the controller's select input.");
    registry.Register<XRRayInteractor>("XRRayInteractor")
        .Description(
            "Points a straight ray from the hand: hovers what it hits first and selects it; "
            "presses UI buttons; as a teleport ray it aims at teleport areas and anchors.");
    registry.RegisterBase<XRBaseInteractable>("XRBaseInteractable")
        .Description("Anything interactors can hover and select.");
    registry.Register<XRSimpleInteractable>("XRSimpleInteractable")
        .Description(
            "An interactable with no behaviour of its own: scripts and the hands' bridge react to "
            "its events.");
    // The general teleport target comes before the area and the anchor, which differ in whether
    // the landing point is free or fixed.
    registry.RegisterBase<BaseTeleportationInteractable>("BaseTeleportationInteractable")
        .Description("A place a teleport ray can land on.");
    registry.Register<TeleportationArea>("TeleportationArea")
        .Description("A surface (its object's colliders) a teleport ray can land anywhere on.");
    registry.Register<TeleportationAnchor>("TeleportationAnchor")
        .Description("A fixed spot a teleport lands on, facing its way.");
    registry.Register<TeleportationProvider>("TeleportationProvider")
        .Description(
            "Moves the rig when a teleport lands, so the player's feet stand on the spot.");
    registry.Register<UIButton>("UIButton")
        .Description("A button rays press: calls its operations on a UI press.");
}

}  // namespace xr
