/*
 * Casts the ray in PreprocessInteractor and turns the first hit that counts into one hover target,
 * a UI candidate or a plain obstacle. That step only records what it found; ProcessInteractor then
 * applies the UI candidate, raises the UI hover events and presses the button, so it needs the
 * preprocessing of the same pass to have run. The hovered button outlives the frame and is also
 * noted in the button's own list of rays, and SetUIHover changes both sides together.
 */
#include "tovra/platform/xr/XRRayInteractor.h"

#include <algorithm>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/Collider.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/BaseTeleportationInteractable.h"
#include "tovra/platform/xr/UIButton.h"

namespace xr {

const engine::EnumDescription& DescribeEnum(RaySelectInput) {
    static const engine::EnumDescription description("RaySelectInput",
                                                     {{"Select", 0}, {"Teleport", 1}});
    return description;
}

XRRayInteractor::XRRayInteractor() = default;

void XRRayInteractor::DescribeSettings(engine::SettingsVisitor& settings) {
    XRBaseControllerInteractor::DescribeSettings(settings);
    settings("m_RayOriginTransform", m_RayOriginTransform,
             "Where the ray starts and which way it points (this object when null).");
    settings("m_MaxRaycastDistance", m_MaxRaycastDistance, {"m", "How far the ray reaches."});
    settings("m_RaycastMask", m_RaycastMask, "The layers the ray hits.");
    settings("m_RaycastTriggerInteraction", m_RaycastTriggerInteraction,
             "Whether trigger colliders stop the ray (UI triggers always do).");
    settings("m_EnableUIInteraction", m_EnableUIInteraction,
             "Whether the ray hovers and presses UI buttons.");
    settings("m_SelectInput", m_SelectInput,
             "The controller input that selects: its select action, or the teleport action for a "
             "teleport ray.");
}

engine::Transform& XRRayInteractor::RayOriginTransform() {
    engine::Transform* origin = m_RayOriginTransform.Get();
    return origin != nullptr ? *origin : GetTransform();
}

// Gives the object of whatever stopped the ray, be it target, button or obstacle, and null when
// the ray ran its full length.
engine::Transform* XRRayInteractor::RayEndTransform() const {
    return hasHit_ && currentHit_.collider != nullptr ? &currentHit_.collider->GetTransform()
                                                      : nullptr;
}

bool XRRayInteractor::TryGetCurrentRaycastHit(physics::RaycastHit& hit) const {
    if (!hasHit_) {
        // The caller's hit is left untouched; currentHit_ may still hold an earlier frame's hit,
        // so hasHit_ decides whether it counts.
        return false;
    }
    hit = currentHit_;
    return true;
}

const InteractionState* XRRayInteractor::SelectInput() const {
    if (!IsTeleportMode()) {
        return XRBaseControllerInteractor::SelectInput();
    }
    ActionBasedController* controller = Controller();
    return controller != nullptr ? &controller->TeleportInteractionState() : nullptr;
}

bool XRRayInteractor::HitsTriggers() const {
    switch (m_RaycastTriggerInteraction) {
        case physics::QueryTriggerInteraction::Collide:
            return true;
        case physics::QueryTriggerInteraction::Ignore:
            return false;
        // Any other setting defers to the physics world's own rule; without a world, triggers stop
        // the ray.
        default: {
            auto* world = GetScene().FindSystem<physics::PhysicsWorld>();
            return world == nullptr || world->QueriesHitTriggers();
        }
    }
}

void XRRayInteractor::PreprocessInteractor() {
    // Last frame's results go first, so a ray that meets nothing ends with no target and no
    // button. The hovered button stays until ProcessInteractor compares it with the new candidate.
    validTargets_.clear();
    hasHit_ = false;
    uiCandidate_ = nullptr;
    engine::Transform& origin = RayOriginTransform();
    engine::Vector3 start = origin.Position();
    engine::Vector3 direction = origin.Forward();
    // The full reach stands unless a hit below replaces it: from (0, 1, 0) along +z with 30 m, it
    // is (0, 1, 30).
    rayEnd_ = start + direction * m_MaxRaycastDistance;

    auto& world = GetScene().System<physics::PhysicsWorld>();
    // Triggers come back too: a UI element's trigger collider must stop the ray even when
    // other triggers let it through.
    int count = world.Raycast(start, direction, m_MaxRaycastDistance, hits_, m_RaycastMask,
                              physics::QueryTriggerInteraction::Collide);
    const engine::Transform& own = GetTransform();
    bool seesUI = m_EnableUIInteraction && !IsTeleportMode();
    bool seesTriggers = HitsTriggers();
    // Goes through the hits in the order the query gave them and stops at the first that counts,
    // so the choice rests on that order.
    for (int i = 0; i < count; ++i) {
        const physics::RaycastHit& hit = hits_[static_cast<std::size_t>(i)];
        if (hit.collider == nullptr) {
            continue;
        }
        const engine::Transform& where = hit.collider->GetTransform();
        // Colliders on this object or below it are passed over, or the hand would block its own
        // ray.
        if (&where == &own || where.IsChildOf(own)) {
            continue;
        }
        UIButton* button = seesUI ? UIButton::ForCollider(*hit.collider) : nullptr;
        // In teleport mode no button is looked up, so a button's trigger collider is treated like
        // any other trigger and, with Ignore set, lets the ray through.
        if (hit.collider->IsTrigger() && button == nullptr && !seesTriggers) {
            continue;
        }
        currentHit_ = hit;
        hasHit_ = true;
        rayEnd_ = hit.point;
        // A button wins over an interactable on the same collider: validTargets_ stays empty, so
        // the ray does not hover both.
        if (button != nullptr) {
            uiCandidate_ = button;
            break;
        }
        XRBaseInteractable* interactable = XRBaseInteractable::ForCollider(*hit.collider);
        // An interactable that fails these tests is no target but still ends the ray, so a
        // teleport ray cannot reach a pad behind a cube. The list therefore holds one entry at
        // most.
        bool aimable = interactable != nullptr &&
                       (!IsTeleportMode() ||
                        dynamic_cast<BaseTeleportationInteractable*>(interactable) != nullptr);
        if (aimable && interactable->IsRegistered()) {
            validTargets_.push_back(interactable);
        }
        break;  // the first hit stops the ray, whatever it is
    }
}

void XRRayInteractor::ProcessInteractor() {
    XRBaseControllerInteractor::ProcessInteractor();
    // A ray that is no longer registered has had its UI hover ended by OnUnregistered; going on
    // would start it again.
    if (!IsRegistered()) {
        return;
    }
    SetUIHover(uiCandidate_, currentHit_.point);
    ActionBasedController* controller = Controller();
    // Reads uiHovered_ after the hover update, so a button reached and pressed in the same frame
    // is entered before it is pressed, and one that SetUIHover turned down is not pressed.
    if (uiHovered_ != nullptr && controller != nullptr &&
        controller->UIPressInteractionState().activatedThisFrame) {
        uiHovered_->Press();
    }
}

void XRRayInteractor::EndUIHover() {
    SetUIHover(nullptr, rayEnd_);
}

void XRRayInteractor::SetUIHover(UIButton* button, engine::Vector3 point) {
    if (button == uiHovered_) {
        return;
    }
    if (UIButton* previous = uiHovered_) {
        // Cleared before the event goes out, so a listener that calls EndUIHover finds nothing
        // hovered and the exit is not raised twice.
        uiHovered_ = nullptr;
        std::erase(previous->hoveringRays_, this);
        UIHoverEventArgs args;
        args.interactorObject = this;
        args.uiObject = &previous->GetGameObject();
        args.hitPoint = point;
        uiHoverExited.Invoke(args);
    }
    // A listener may have switched the element or this ray off meanwhile.
    if (button != nullptr && !button->IsDestroyed() && button->IsActiveAndEnabled() &&
        IsActiveAndEnabled()) {
        // Both sides are set before the event, so a listener already sees this button as hovered
        // and can end the hover again.
        uiHovered_ = button;
        button->hoveringRays_.push_back(this);
        UIHoverEventArgs args;
        args.interactorObject = this;
        args.uiObject = &button->GetGameObject();
        args.hitPoint = point;
        uiHoverEntered.Invoke(args);
    }
}

}  // namespace xr
