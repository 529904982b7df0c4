/*
 * Decides each frame which interactors hover and select which interactables, and tells both sides.
 * Update lets the interactors gather targets, then runs ProcessInteractor for each: exits, hover
 * enters, at most one new selection, then the interactor's own work. A hover or selection is
 * stored twice, in the interactor's list and the interactable's, and the Enter and Exit methods
 * change both together. Handlers may unregister things in mid-pass, so freed slots are set to null
 * and Compact removes them after the pass.
 */
#include "tovra/platform/xr/XRInteractionManager.h"

#include <algorithm>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SceneRegistry.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/xr/XRBaseInteractable.h"
#include "tovra/platform/xr/XRBaseInteractor.h"

namespace xr {

namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The scene's live managers, in the order they woke.
using Managers = engine::SceneRegistry<XRInteractionManager>;

}  // namespace

XRInteractionManager::XRInteractionManager() {
    interactors_.reserve(16);
    interactables_.reserve(64);
}

XRInteractionManager::~XRInteractionManager() {
    // Covers a manager destroyed without OnDestroy; after OnDestroy, listedIn_ is null and this
    // does nothing.
    Unlist();
}

void XRInteractionManager::List() {
    listedIn_ = &Managers::Of(GetScene());
    listedIn_->Add(*this);
}

// The registry is the scene's and outlives its components.
void XRInteractionManager::Unlist() {
    if (listedIn_ != nullptr) {
        listedIn_->Remove(*this);
        listedIn_ = nullptr;
    }
}

void XRInteractionManager::Awake() {
    List();
}

void XRInteractionManager::OnDestroy() {
    Unlist();
    // The scene is taking the manager away (often the whole scene is going): interactions end
    // without events, since their listeners may be gone already.
    for (XRBaseInteractor* interactor : interactors_) {
        // A slot is null when its interactor unregistered during a pass that has not yet compacted
        // the list.
        if (interactor != nullptr) {
            for (XRBaseInteractable* interactable : interactor->hovered_) {
                std::erase(interactable->interactorsHovering_, interactor);
            }
            for (XRBaseInteractable* interactable : interactor->selected_) {
                std::erase(interactable->interactorsSelecting_, interactor);
            }
            interactor->hovered_.clear();
            interactor->selected_.clear();
            // A null pointer keeps a later OnDisable from calling into a manager that is gone, and
            // makes stillOurs false if a pass is running.
            interactor->registeredWith_ = nullptr;
        }
    }
    for (XRBaseInteractable* interactable : interactables_) {
        if (interactable != nullptr) {
            interactable->registeredWith_ = nullptr;
        }
    }
    interactors_.clear();
    interactables_.clear();
}

XRInteractionManager* XRInteractionManager::FindIn(const engine::Scene& scene) {
    if (const Managers* managers = Managers::FindIn(scene)) {
        for (XRInteractionManager* manager : managers->Items()) {
            if (!manager->IsDestroyed()) {
                return manager;
            }
        }
    }
    return nullptr;
}

XRInteractionManager& XRInteractionManager::FindOrCreateIn(engine::Scene& scene) {
    if (XRInteractionManager* found = FindIn(scene)) {
        return *found;
    }
    engine::GameObject& object = scene.CreateObject("XR Interaction Manager");
    auto& manager = object.AddComponent<XRInteractionManager>();
    if (FindIn(scene) == nullptr) {
        // Made inside a creation batch: not awoken yet, but interactors need it now.
        manager.List();
    }
    return manager;
}

void XRInteractionManager::RegisterInteractor(XRBaseInteractor& interactor) {
    if (interactor.registeredWith_ == this) {
        return;
    }
    // Moving here from another manager first ends the hovers and selections made there, as
    // cancelled, so they do not carry over.
    if (interactor.registeredWith_ != nullptr) {
        interactor.registeredWith_->UnregisterInteractor(interactor);
    }
    interactors_.push_back(&interactor);
    interactor.registeredWith_ = this;
}

void XRInteractionManager::UnregisterInteractor(XRBaseInteractor& interactor) {
    if (interactor.registeredWith_ != this) {
        return;
    }
    // Selections end before hovers, most recent first, as when the input is let go.
    while (!interactor.selected_.empty() && interactor.registeredWith_ == this) {
        SelectExit(interactor, *interactor.selected_.back(), true);
    }
    // Each exit shortens the list by one; the second test stops the loop if a handler has already
    // unregistered the interactor.
    while (!interactor.hovered_.empty() && interactor.registeredWith_ == this) {
        HoverExit(interactor, *interactor.hovered_.back(), true);
    }
    // Called before registeredWith_ is cleared, so an override can still reach the manager through
    // Manager().
    interactor.OnUnregistered();
    interactor.registeredWith_ = nullptr;
    // The slot is nulled, not erased, so indices hold during a pass. With [A, B, C] and A
    // unregistering at index 0, erasing would move B to 0 and the loop, going on to 1, would miss
    // it.
    auto found = std::find(interactors_.begin(), interactors_.end(), &interactor);
    if (found != interactors_.end()) {
        *found = nullptr;
        needsCompaction_ = true;
    }
    Compact();
}

void XRInteractionManager::RegisterInteractable(XRBaseInteractable& interactable) {
    if (interactable.registeredWith_ == this) {
        return;
    }
    if (interactable.registeredWith_ != nullptr) {
        interactable.registeredWith_->UnregisterInteractable(interactable);
    }
    interactables_.push_back(&interactable);
    interactable.registeredWith_ = this;
}

void XRInteractionManager::UnregisterInteractable(XRBaseInteractable& interactable) {
    if (interactable.registeredWith_ != this) {
        return;
    }
    // Relies on each exit erasing the pair from both lists: were interactorsSelecting_ to name an
    // interactor whose selected_ lacks this interactable, SelectExit would return early and the
    // loop would never finish.
    while (!interactable.interactorsSelecting_.empty()) {
        SelectExit(*interactable.interactorsSelecting_.back(), interactable, true);
    }
    while (!interactable.interactorsHovering_.empty()) {
        HoverExit(*interactable.interactorsHovering_.back(), interactable, true);
    }
    interactable.registeredWith_ = nullptr;
    auto found = std::find(interactables_.begin(), interactables_.end(), &interactable);
    if (found != interactables_.end()) {
        *found = nullptr;
        needsCompaction_ = true;
    }
    Compact();
}

// Both lists change before the handlers run, so a handler sees the new state and may end the hover
// again at once. The interactor hears of it first, then the interactable.
void XRInteractionManager::HoverEnter(XRBaseInteractor& interactor,
                                      XRBaseInteractable& interactable) {
    if (interactor.IsHovering(interactable)) {
        return;
    }
    interactor.hovered_.push_back(&interactable);
    interactable.interactorsHovering_.push_back(&interactor);
    HoverEnterEventArgs args;
    args.interactorObject = &interactor;
    args.interactableObject = &interactable;
    args.manager = this;
    interactor.OnHoverEntered(args);
    interactable.OnHoverEntered(args);
}

// The pair is gone from both lists before any handler runs, so a handler that switches off either
// side does not cause a second exit for it.
void XRInteractionManager::HoverExit(XRBaseInteractor& interactor, XRBaseInteractable& interactable,
                                     bool isCanceled) {
    if (!interactor.IsHovering(interactable)) {
        return;
    }
    std::erase(interactor.hovered_, &interactable);
    std::erase(interactable.interactorsHovering_, &interactor);
    HoverExitEventArgs args;
    args.interactorObject = &interactor;
    args.interactableObject = &interactable;
    args.manager = this;
    args.isCanceled = isCanceled;
    interactor.OnHoverExited(args);
    interactable.OnHoverExited(args);
}

void XRInteractionManager::SelectEnter(XRBaseInteractor& interactor,
                                       XRBaseInteractable& interactable) {
    if (interactor.IsSelecting(interactable)) {
        return;
    }
    interactor.selected_.push_back(&interactable);
    interactable.interactorsSelecting_.push_back(&interactor);
    SelectEnterEventArgs args;
    args.interactorObject = &interactor;
    args.interactableObject = &interactable;
    args.manager = this;
    interactor.OnSelectEntered(args);
    interactable.OnSelectEntered(args);
}

void XRInteractionManager::SelectExit(XRBaseInteractor& interactor,
                                      XRBaseInteractable& interactable, bool isCanceled) {
    if (!interactor.IsSelecting(interactable)) {
        return;
    }
    std::erase(interactor.selected_, &interactable);
    std::erase(interactable.interactorsSelecting_, &interactor);
    SelectExitEventArgs args;
    args.interactorObject = &interactor;
    args.interactableObject = &interactable;
    args.manager = this;
    args.isCanceled = isCanceled;
    interactor.OnSelectExited(args);
    interactable.OnSelectExited(args);
}

void XRInteractionManager::Update() {
    // Queries must see what code moved since the last physics step (doors, panels, the rig).
    if (auto* world = GetScene().FindSystem<physics::PhysicsWorld>()) {
        world->SyncTransforms();
    }
    processing_ = true;
    // Indices, not iterators: a handler may register an interactor and grow the list.
    for (std::size_t i = 0; i < interactors_.size(); ++i) {
        if (XRBaseInteractor* interactor = interactors_[i]) {
            interactor->PreprocessInteractor();
        }
    }
    for (std::size_t i = 0; i < interactors_.size(); ++i) {
        if (XRBaseInteractor* interactor = interactors_[i]) {
            ProcessInteractor(*interactor);
        }
    }
    processing_ = false;
    Compact();
}

void XRInteractionManager::ProcessInteractor(XRBaseInteractor& interactor) {
    // A handler may switch this interactor (or what it touches) off at any event: every step
    // checks the interactor is still ours and walks copies by index.
    auto stillOurs = [&] { return interactor.registeredWith_ == this; };

    // Exits first: selections whose input was let go or whose target went away, then hovers
    // of things no longer among the targets.
    for (std::size_t i = interactor.selected_.size(); i-- > 0 && stillOurs();) {
        // A handler may have ended more than one. From [A, B, C] at index 2, an exit of C whose
        // handler also ends A leaves [B]; index 1 is then past the end and skipped, and index 0
        // checks B.
        if (i >= interactor.selected_.size()) {
            continue;
        }
        XRBaseInteractable* interactable = interactor.selected_[i];
        // Being among the targets is not asked here, so a held thing stays selected when it leaves
        // the interactor's reach.
        if (!interactor.IsSelectActive() || !interactor.CanSelect(*interactable)) {
            SelectExit(interactor, *interactable);
        }
    }
    for (std::size_t i = interactor.hovered_.size(); i-- > 0 && stillOurs();) {
        if (i >= interactor.hovered_.size()) {
            continue;
        }
        XRBaseInteractable* interactable = interactor.hovered_[i];
        // validTargets_ holds what PreprocessInteractor found this frame, so a thing not found
        // again loses its hover now, even while it is selected.
        bool keep = interactor.IsHoverActive() && interactor.CanHover(*interactable) &&
                    Contains(interactor.validTargets_, interactable);
        if (!keep) {
            HoverExit(interactor, *interactable);
        }
    }
    if (!stillOurs()) {
        return;
    }

    if (interactor.IsHoverActive()) {
        for (std::size_t i = 0; i < interactor.validTargets_.size() && stillOurs(); ++i) {
            XRBaseInteractable* target = interactor.validTargets_[i];
            // CanHover accepts registration with any manager; the first test keeps this one to its
            // own interactables.
            if (target->registeredWith_ == this && interactor.CanHover(*target)) {
                HoverEnter(interactor, *target);
            }
        }
    }
    // Hovers are entered before this, so a target found this frame can be selected in the same
    // frame. With targets [A, B] where A refuses selection, B is taken. HasSelection keeps a held
    // thing from being joined by another while the input stays down.
    if (stillOurs() && interactor.IsSelectActive() && !interactor.HasSelection()) {
        for (std::size_t i = 0; i < interactor.validTargets_.size() && stillOurs(); ++i) {
            XRBaseInteractable* target = interactor.validTargets_[i];
            if (interactor.IsHovering(*target) && interactor.CanSelect(*target)) {
                SelectEnter(interactor, *target);
                break;
            }
        }
    }
    // Comes last so that an interactable selected in this pass already counts: a controller
    // interactor can send it the activate input in the same frame.
    if (stillOurs()) {
        interactor.ProcessInteractor();
    }
}

void XRInteractionManager::Compact() {
    // Waits out a running pass, since erasing would shift the indices Update is using; Update
    // calls this again after clearing processing_.
    if (processing_ || !needsCompaction_) {
        return;
    }
    std::erase(interactors_, nullptr);
    std::erase(interactables_, nullptr);
    needsCompaction_ = false;
}

}  // namespace xr
