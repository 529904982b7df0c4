/*
 * Turns one chosen moment of an interaction into a teleport request. The four event handlers run
 * the base class's handling first and then compare their event with the trigger setting, so only
 * the chosen event goes on to SendTeleportRequest. That method is a chain of conditions: the ray
 * rests here, the subclass supplies a destination, a provider is found and it accepts the request.
 * Failing at one of them ends the attempt, and `teleporting` is not raised.
 */
#include "tovra/platform/xr/BaseTeleportationInteractable.h"

#include <fmt/format.h>

#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/Collider.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace xr {

namespace {

// Shared by the configuration check and the runtime warning, so both word the problem alike.
constexpr char kNoProvider[] = "no TeleportationProvider in the scene";

}  // namespace

void BaseTeleportationInteractable::DescribeSettings(engine::SettingsVisitor& settings) {
    XRBaseInteractable::DescribeSettings(settings);
    settings("m_TeleportationProvider", m_TeleportationProvider,
             "The provider that moves the rig; the scene's one when null.");
    settings("m_MatchOrientation", m_MatchOrientation,
             "How the player is turned on arrival: upright to the world, to the target's up, also "
             "to its forward, or not at all.");
    settings("m_TeleportTrigger", m_TeleportTrigger,
             "Which moment of the interaction sends the teleport: the selection's end (a release), "
             "its start, activation or deactivation.");
}

// A pointing ray that meets the floor must not teleport the player on a grip press.
bool BaseTeleportationInteractable::IsHoverableBy(const XRBaseInteractor& interactor) const {
    // An interactor that is not an XRRayInteractor fails the cast and is refused. A teleport ray
    // must still pass the base class's own hover rules.
    auto* ray = dynamic_cast<const XRRayInteractor*>(&interactor);
    return ray != nullptr && ray->IsTeleportMode() && XRBaseInteractable::IsHoverableBy(interactor);
}

void BaseTeleportationInteractable::OnSelectEntered(const SelectEnterEventArgs& args) {
    XRBaseInteractable::OnSelectEntered(args);
    if (m_TeleportTrigger == TeleportTrigger::OnSelectEntered) {
        SendTeleportRequest(*args.interactorObject);
    }
}

void BaseTeleportationInteractable::OnSelectExited(const SelectExitEventArgs& args) {
    XRBaseInteractable::OnSelectExited(args);
    // A cancelled selection (the ray switched off while aiming) is no choice of destination.
    if (m_TeleportTrigger == TeleportTrigger::OnSelectExited && !args.isCanceled) {
        SendTeleportRequest(*args.interactorObject);
    }
}

void BaseTeleportationInteractable::OnActivated(const ActivateEventArgs& args) {
    XRBaseInteractable::OnActivated(args);
    if (m_TeleportTrigger == TeleportTrigger::OnActivated) {
        SendTeleportRequest(*args.interactorObject);
    }
}

void BaseTeleportationInteractable::OnDeactivated(const DeactivateEventArgs& args) {
    XRBaseInteractable::OnDeactivated(args);
    if (m_TeleportTrigger == TeleportTrigger::OnDeactivated) {
        SendTeleportRequest(*args.interactorObject);
    }
}

// Searched anew for each request, from the most specific choice to the most general. In a scene
// with two rigs, each with a provider above its interactors, the interactor's own rig is moved
// rather than the first one in the scene. Null when all three places come up empty.
TeleportationProvider* BaseTeleportationInteractable::FindProvider(
    const XRBaseInteractor& interactor) const {
    if (TeleportationProvider* set = m_TeleportationProvider.Get()) {
        return set;
    }
    if (auto* above = interactor.GetGameObject().GetComponentInParent<TeleportationProvider>()) {
        return above;
    }
    return TeleportationProvider::FindIn(GetScene());
}

void BaseTeleportationInteractable::DescribeConfigurationProblems(
    engine::ConfigurationProblems& problems) {
    // An interactor may hold one above it; without one anywhere, no teleport here can happen.
    if (!m_TeleportationProvider && TeleportationProvider::FindIn(GetScene()) == nullptr) {
        problems.Add(kNoProvider);
    }
}

void BaseTeleportationInteractable::SendTeleportRequest(XRBaseInteractor& interactor) {
    // Gives null for an interactor that offers no ray, which ends the attempt below.
    auto* ray = dynamic_cast<IXRRayProvider*>(&interactor);
    physics::RaycastHit hit;
    // The spot is where the ray rests now: released over something else, nothing happens.
    if (ray == nullptr || !ray->TryGetCurrentRaycastHit(hit) || hit.collider == nullptr ||
        XRBaseInteractable::ForCollider(*hit.collider) != this) {
        return;
    }
    TeleportRequest request;
    // The subclass decides the destination from the hit and can still decline the teleport by
    // answering false.
    if (!GenerateTeleportRequest(interactor, hit, request)) {
        return;
    }
    // Set after the subclass has filled the request, so these two values replace whatever it wrote
    // there.
    request.matchOrientation = m_MatchOrientation;
    request.requestTime = GetClock().PreciseTime();
    // Looked for only once the destination is settled, so the warning below appears only for a
    // teleport that lacked nothing but a provider.
    TeleportationProvider* provider = FindProvider(interactor);
    if (provider == nullptr) {
        engine::Log::Warning(
            fmt::format("Teleport '{0}': {1}", GetGameObject().Name(), kNoProvider));
        return;
    }
    // A request the provider turns down ends here, so listeners do not hear of it.
    if (!provider->QueueTeleportRequest(request)) {
        return;
    }
    // Carries the finished request, with its orientation mode and time. The arguments live only
    // for this call, so a listener must copy what it wants to keep.
    TeleportingEventArgs args;
    args.interactorObject = &interactor;
    args.interactableObject = this;
    args.teleportRequest = request;
    teleporting.Invoke(args);
}

}  // namespace xr
