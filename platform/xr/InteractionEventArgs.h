#pragma once
// The argument records of the interaction events, raised by the interaction manager on the
// interactor and then on the interactable: who interacts with what, and whether an exit was a
// cancellation (the interactor or interactable was switched off) rather than a normal end.

#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Maths.h"

namespace engine {
class GameObject;
}

namespace xr {

class XRBaseInteractor;
class XRBaseInteractable;
class XRInteractionManager;

struct BaseInteractionEventArgs {
    XRBaseInteractor* interactorObject = nullptr;
    XRBaseInteractable* interactableObject = nullptr;
    XRInteractionManager* manager = nullptr;
};

struct HoverEnterEventArgs : BaseInteractionEventArgs {};
struct HoverExitEventArgs : BaseInteractionEventArgs {
    bool isCanceled = false;
};
struct SelectEnterEventArgs : BaseInteractionEventArgs {};
struct SelectExitEventArgs : BaseInteractionEventArgs {
    bool isCanceled = false;
};
struct ActivateEventArgs : BaseInteractionEventArgs {};
struct DeactivateEventArgs : BaseInteractionEventArgs {};

// A world-space UI element entered or left by a ray: its scene object and where the ray met it.
struct UIHoverEventArgs {
    XRBaseInteractor* interactorObject = nullptr;
    engine::GameObject* uiObject = nullptr;
    engine::Vector3 hitPoint{0.0f};
};

using HoverEnterEvent = engine::Event<const HoverEnterEventArgs&>;
using HoverExitEvent = engine::Event<const HoverExitEventArgs&>;
using SelectEnterEvent = engine::Event<const SelectEnterEventArgs&>;
using SelectExitEvent = engine::Event<const SelectExitEventArgs&>;
using ActivateEvent = engine::Event<const ActivateEventArgs&>;
using DeactivateEvent = engine::Event<const DeactivateEventArgs&>;
using UIHoverEnterEvent = engine::Event<const UIHoverEventArgs&>;
using UIHoverExitEvent = engine::Event<const UIHoverEventArgs&>;

}  // namespace xr
