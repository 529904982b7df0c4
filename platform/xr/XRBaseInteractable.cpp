/*
 * Ties an interactable to an interaction manager and answers who may hover or select it. OnEnable
 * registers it if a manager can be found, Start tries again and may create one, and OnDisable
 * takes it out. The manager sets and clears registeredWith_ and fills the hovering and selecting
 * lists; this code reads the pointer to know where to unregister.
 */
#include "tovra/platform/xr/XRBaseInteractable.h"

#include <algorithm>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/Collider.h"
#include "tovra/platform/xr/XRBaseInteractor.h"
#include "tovra/platform/xr/XRInteractionManager.h"

namespace xr {

XRBaseInteractable::XRBaseInteractable() {
    interactorsHovering_.reserve(4);
    interactorsSelecting_.reserve(4);
}

void XRBaseInteractable::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_InteractionManager", m_InteractionManager,
             "The manager it registers with; the scene's one when null.");
    settings("m_InteractionLayers", m_InteractionLayers,
             "Only interactors sharing one of these layers interact with it.");
}

// A manager set in m_InteractionManager wins over the scene's. With false and no manager found, it
// returns without registering and leaves the retry to Start.
void XRBaseInteractable::TryRegister(bool createManagerIfMissing) {
    XRInteractionManager* manager = m_InteractionManager.Get();
    if (manager == nullptr) {
        manager = createManagerIfMissing ? &XRInteractionManager::FindOrCreateIn(GetScene())
                                         : XRInteractionManager::FindIn(GetScene());
    }
    if (manager != nullptr) {
        manager->RegisterInteractable(*this);
    }
}

// A loaded scene enables its interactables before the manager may be awake; Start retries.
void XRBaseInteractable::OnEnable() {
    TryRegister(false);
}

void XRBaseInteractable::Start() {
    if (!IsRegistered()) {
        TryRegister(true);
    }
}

void XRBaseInteractable::OnDisable() {
    if (registeredWith_ != nullptr) {
        registeredWith_->UnregisterInteractable(*this);
    }
}

void XRBaseInteractable::OnDestroy() {
    // After an earlier OnDisable this does nothing, since the unregistering cleared
    // registeredWith_.
    OnDisable();
}

bool XRBaseInteractable::IsHoverableBy(const XRBaseInteractor& interactor) const {
    // One shared bit is enough: 0b0110 and 0b0100 share 0b0100 and may interact, 0b0110 and 0b1000
    // share none.
    return (m_InteractionLayers.value & interactor.m_InteractionLayers.value) != 0;
}

bool XRBaseInteractable::IsSelectableBy(const XRBaseInteractor& interactor) const {
    return IsHoverableBy(interactor);
}

XRBaseInteractable* XRBaseInteractable::ForCollider(const physics::Collider& collider) {
    return collider.GetGameObject().GetComponentInParent<XRBaseInteractable>();
}

}  // namespace xr
