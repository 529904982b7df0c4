/*
 * Keeps an interactor's lists of targets, hovers and selections and its tie to a manager, and
 * answers questions about them. Registration goes from OnEnable, with a retry in Start, through
 * TryRegister to the manager, which sets registeredWith_ and changes the hovered and selected
 * lists. The manager asks CanHover and CanSelect before an enter and again each frame for what is
 * already held, so a change of layers or registration ends the interaction.
 */
#include "tovra/platform/xr/XRBaseInteractor.h"

#include <algorithm>

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/xr/XRBaseInteractable.h"
#include "tovra/platform/xr/XRInteractionManager.h"

namespace xr {

XRBaseInteractor::XRBaseInteractor() {
    validTargets_.reserve(32);
    hovered_.reserve(16);
    selected_.reserve(4);
}

void XRBaseInteractor::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_InteractionManager", m_InteractionManager,
             "The manager it registers with; the scene's one when null.");
    settings("m_InteractionLayers", m_InteractionLayers,
             "Only interactables sharing one of these layers are reached.");
}

void XRBaseInteractor::TryRegister(bool createManagerIfMissing) {
    XRInteractionManager* manager = m_InteractionManager.Get();
    if (manager == nullptr) {
        manager = createManagerIfMissing ? &XRInteractionManager::FindOrCreateIn(GetScene())
                                         : XRInteractionManager::FindIn(GetScene());
    }
    if (manager != nullptr) {
        manager->RegisterInteractor(*this);
    }
}

// A loaded scene enables its interactors before the manager may be awake; Start retries.
void XRBaseInteractor::OnEnable() {
    TryRegister(false);
}

void XRBaseInteractor::Start() {
    if (!IsRegistered()) {
        TryRegister(true);
    }
}

void XRBaseInteractor::OnDisable() {
    // Emptied before unregistering: if a handler switches the interactor off while the manager
    // walks these targets by index, the walk finds size 0 and ends.
    validTargets_.clear();
    if (registeredWith_ != nullptr) {
        registeredWith_->UnregisterInteractor(*this);
    }
}

void XRBaseInteractor::OnDestroy() {
    OnDisable();
}

bool XRBaseInteractor::CanHover(const XRBaseInteractable& interactable) const {
    // The registration test makes a switched-off interactable refuse hovers even when a target
    // list filled earlier still names it.
    return interactable.IsRegistered() && interactable.IsHoverableBy(*this);
}

bool XRBaseInteractor::CanSelect(const XRBaseInteractable& interactable) const {
    return interactable.IsRegistered() && interactable.IsSelectableBy(*this);
}

bool XRBaseInteractor::IsHovering(const XRBaseInteractable& interactable) const {
    return std::find(hovered_.begin(), hovered_.end(), &interactable) != hovered_.end();
}

bool XRBaseInteractor::IsSelecting(const XRBaseInteractable& interactable) const {
    return std::find(selected_.begin(), selected_.end(), &interactable) != selected_.end();
}

namespace {

// Wraps the raw pointers in Refs for the report. The order is kept, so the earliest hover or
// selection still held comes first.
std::vector<engine::Ref<XRBaseInteractable>> References(
    const std::vector<XRBaseInteractable*>& interactables) {
    std::vector<engine::Ref<XRBaseInteractable>> references;
    for (XRBaseInteractable* interactable : interactables) {
        references.emplace_back(interactable);
    }
    return references;
}

}  // namespace

void XRBaseInteractor::DescribeState(engine::SettingsVisitor& state) {
    state.Report("hovered", References(hovered_), "The interactables it hovers.");
    state.Report("selected", References(selected_), "The interactables it selects.");
}

}  // namespace xr
