/*
 * Carries one hand's interactor events to the character and to the thing they concern. The
 * listeners reduce an event to an interactive, or nullptr, and pass it to Focus, Blur, Select or
 * Deselect, where nullptr ends the matter. They are attached when the component is enabled, and
 * the interactors they went to are remembered for the removal. Beside this, StartTeleport and
 * CancelTeleport swap the pointing ray and the teleport ray; a routine completes the swap back
 * when it finds the flag that CancelTeleport leaves.
 */
#include "tovra/interaction/TovraInteractorManager.h"

#include <fmt/format.h>

#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/XRBaseInteractable.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace tovra {

namespace {

// These texts serve both the check of the settings and the warnings at run time, so the two cannot
// drift apart.
constexpr char kRayWithoutDirect[] =
    "rayInteractor is set but directInteractor is not; only the ray's events are bridged";
constexpr char kNoCharacter[] = "character is not set; focus, blur and interact reach no character";

}  // namespace

void TovraInteractorManager::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("directInteractor", directInteractor, "The hand's touch interactor.");
    settings("rayInteractor", rayInteractor, "The hand's pointing ray.");
    settings("teleportInteractor", teleportInteractor,
             "The hand's teleport ray, switched on while a teleport is aimed.");
    settings("character", character, "The character that receives focus, blur and interact.");
}

void TovraInteractorManager::DescribeOperations(engine::OperationVisitor& operations) {
    // The text an operation is called with is ignored, as neither switch takes a parameter.
    operations("StartTeleport", [this](std::string_view) { StartTeleport(); });
    operations("CancelTeleport", [this](std::string_view) { CancelTeleport(); });
}

// Clearing the report flags first lets each enabling log its warnings once more. The routine's
// handle is kept because the loop has no exit of its own and OnDisable must stop it.
void TovraInteractorManager::OnEnable() {
    reportedNoCharacter_ = false;
    reportedNoHand_ = false;
    routine_ = StartRoutine(OnAfterInteractionEvents());
    SetupInteractorEvents();
}

void TovraInteractorManager::OnDisable() {
    StopRoutine(routine_);
    TeardownInteractorEvents();
}

// The event is made on the first request; until then the pointer is null and both switches skip
// the call. The reference is good until RemoveRayInteractorChanged destroys the event.
TovraInteractorManager::RayInteractorChangedEvent&
TovraInteractorManager::AddRayInteractorChanged() {
    if (!rayInteractorChanged) {
        rayInteractorChanged = std::make_unique<RayInteractorChangedEvent>();
    }
    return *rayInteractorChanged;
}

// Listeners are told last, so they find both rays already switched. Each ref may be unset: the
// other ray is still switched, and without a teleport interactor the listeners receive nullptr.
void TovraInteractorManager::StartTeleport() {
    if (xr::XRRayInteractor* teleport = teleportInteractor.Get()) {
        teleport->GetGameObject().SetActive(true);
    }
    if (xr::XRRayInteractor* ray = rayInteractor.Get()) {
        ray->GetGameObject().SetActive(false);
    }
    if (rayInteractorChanged) {
        rayInteractorChanged->Invoke(teleportInteractor.Get());
    }
}

// Undoes StartTeleport in two stages: the pointing ray comes back at once, the teleport ray goes
// off when the routine next resumes, so both can be active in between. Listeners hear of the
// pointing ray without waiting for the second stage.
void TovraInteractorManager::CancelTeleport() {
    // The teleport ray stays on for the rest of this per-frame pass: its selection may still be
    // ending with the teleport that the release asked for.
    if (teleportInteractor.Get() != nullptr) {
        queuedDeactivateTeleport = true;
    }
    if (xr::XRRayInteractor* ray = rayInteractor.Get()) {
        ray->GetGameObject().SetActive(true);
    }
    if (rayInteractorChanged) {
        rayInteractorChanged->Invoke(rayInteractor.Get());
    }
}

engine::Routine TovraInteractorManager::OnAfterInteractionEvents() {
    while (true) {
        // The wait stands at the head of the loop, so the flag is read only after a resume and
        // never while the routine is being started.
        co_await engine::NextFrame{};
        if (queuedDeactivateTeleport) {
            if (xr::XRRayInteractor* teleport = teleportInteractor.Get()) {
                teleport->GetGameObject().SetActive(false);
            }
            // Cleared even when there is no teleport ray to turn off, so that an old request
            // cannot hit an interactor assigned later.
            queuedDeactivateTeleport = false;
        }
    }
}

// Accepts nullptr so that the listeners can pass on what ObjectOf returns without a check of their
// own.
characters::IInteractive* TovraInteractorManager::CheckTargetForInteractable(
    const engine::GameObject* target) const {
    return target != nullptr ? target->GetComponent<characters::IInteractive>() : nullptr;
}

void TovraInteractorManager::SetupInteractorEvents() {
    if (subscribed_) {
        // A second subscription would leave listeners behind that no teardown removes.
        TeardownInteractorEvents();
    }
    // The ray is the condition for all listening: without it the direct interactor gets no
    // listeners either, and subscribed_ stays false so that a teardown has nothing to remove.
    xr::XRRayInteractor* ray = rayInteractor.Get();
    if (ray == nullptr) {
        return;
    }
    xr::XRDirectInteractor* direct = directInteractor.Get();
    ray->selectEntered.Add<&TovraInteractorManager::OnRaySelectEntered>(this);
    ray->selectExited.Add<&TovraInteractorManager::OnRaySelectExited>(this);
    ray->hoverEntered.Add<&TovraInteractorManager::OnRayHoverEntered>(this);
    ray->hoverExited.Add<&TovraInteractorManager::OnRayHoverExited>(this);
    ray->uiHoverEntered.Add<&TovraInteractorManager::OnUIHoverEntered>(this);
    ray->uiHoverExited.Add<&TovraInteractorManager::OnUIHoverExited>(this);
    // A missing direct interactor costs only its own four listeners and a warning; the ray's are
    // already in place.
    if (direct != nullptr) {
        direct->selectEntered.Add<&TovraInteractorManager::OnDirectSelectEntered>(this);
        direct->selectExited.Add<&TovraInteractorManager::OnDirectSelectExited>(this);
        direct->hoverEntered.Add<&TovraInteractorManager::OnDirectHoverEntered>(this);
        direct->hoverExited.Add<&TovraInteractorManager::OnDirectHoverExited>(this);
    } else {
        engine::Log::Warning(fmt::format("TovraInteractorManager on '{0}': {1}",
                                         GetGameObject().Name(), kRayWithoutDirect));
    }
    subscribedRay_.Reset(ray);
    subscribedDirect_.Reset(direct);
    subscribed_ = true;
}

// Takes off the listeners that SetupInteractorEvents puts on, so a listener added there needs its
// counterpart here. It can be called at any time, since without a subscription it returns at once.
void TovraInteractorManager::TeardownInteractorEvents() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    // The two interactors are tested separately: if one is no longer there, the other still loses
    // its listeners.
    if (xr::XRRayInteractor* ray = subscribedRay_.Get()) {
        ray->selectEntered.Remove<&TovraInteractorManager::OnRaySelectEntered>(this);
        ray->selectExited.Remove<&TovraInteractorManager::OnRaySelectExited>(this);
        ray->hoverEntered.Remove<&TovraInteractorManager::OnRayHoverEntered>(this);
        ray->hoverExited.Remove<&TovraInteractorManager::OnRayHoverExited>(this);
        ray->uiHoverEntered.Remove<&TovraInteractorManager::OnUIHoverEntered>(this);
        ray->uiHoverExited.Remove<&TovraInteractorManager::OnUIHoverExited>(this);
    }
    if (xr::XRDirectInteractor* direct = subscribedDirect_.Get()) {
        direct->selectEntered.Remove<&TovraInteractorManager::OnDirectSelectEntered>(this);
        direct->selectExited.Remove<&TovraInteractorManager::OnDirectSelectExited>(this);
        direct->hoverEntered.Remove<&TovraInteractorManager::OnDirectHoverEntered>(this);
        direct->hoverExited.Remove<&TovraInteractorManager::OnDirectHoverExited>(this);
    }
    subscribedRay_.Reset();
    subscribedDirect_.Reset();
}

// An event without an interactable gives nullptr, which passes through CheckTargetForInteractable
// and is dropped by the method that receives the target.
engine::GameObject* TovraInteractorManager::ObjectOf(const xr::BaseInteractionEventArgs& args) {
    return args.interactableObject != nullptr ? &args.interactableObject->GetGameObject() : nullptr;
}

// Hover events can follow each other quickly, so the flag holds the warning back after the first
// one until OnEnable clears it.
void TovraInteractorManager::ReportMissingCharacter() {
    if (reportedNoCharacter_) {
        return;
    }
    reportedNoCharacter_ = true;
    engine::Log::Warning(
        fmt::format("TovraInteractorManager on '{0}': {1}", GetGameObject().Name(), kNoCharacter));
}

// Looks at the settings themselves and not at the subscription, so the answer does not depend on
// the bridge being enabled.
void TovraInteractorManager::DescribeConfigurationProblems(
    engine::ConfigurationProblems& problems) {
    if (rayInteractor && !directInteractor) {
        problems.Add(kRayWithoutDirect);
    }
    if (!character) {
        problems.Add(kNoCharacter);
    }
}

TovraInteraction* TovraInteractorManager::InteractionPart() {
    XRCharacter* owner = character.Get();
    if (owner == nullptr) {
        ReportMissingCharacter();
        return nullptr;
    }
    // The part is asked for anew on each call and not kept, so a change of the character setting
    // takes effect with the next event.
    return owner->InteractionPart();
}

InteractionHand TovraInteractorManager::Hand() {
    using xr::InputDeviceCharacteristics;
    if (const auto* controller =
            GetGameObject().GetComponentInParent<xr::ActionBasedController>()) {
        const InputDeviceCharacteristics side = controller->m_DeviceCharacteristics;
        // Left is tested first, so a controller that carries both flags counts as Left. One that
        // carries neither falls through to the warning, just as a missing controller does.
        if (xr::HasAllCharacteristics(side, InputDeviceCharacteristics::Left)) {
            return InteractionHand::Left;
        }
        if (xr::HasAllCharacteristics(side, InputDeviceCharacteristics::Right)) {
            return InteractionHand::Right;
        }
    }
    if (!reportedNoHand_) {
        reportedNoHand_ = true;
        engine::Log::Warning(fmt::format(
            "TovraInteractorManager on '{0}': no hand controller with a Left or Right "
            "characteristic on this object or above it; its focus, blur and interact name no hand",
            GetGameObject().Name()));
    }
    return InteractionHand::None;
}

void TovraInteractorManager::Focus(characters::IInteractive* target, InteractorKind interactor) {
    if (target == nullptr) {
        return;
    }
    if (TovraInteraction* part = InteractionPart()) {
        // Hand() is evaluated only after a part was found, so a bridge without a character does
        // not also complain about a missing hand.
        part->Focus(target, {Hand(), interactor});
    }
}

void TovraInteractorManager::Blur(characters::IInteractive* target, InteractorKind interactor) {
    if (target == nullptr) {
        return;
    }
    if (TovraInteraction* part = InteractionPart()) {
        part->Blur(target, {Hand(), interactor});
    }
}

void TovraInteractorManager::Select(characters::IInteractive* target, InteractorKind interactor) {
    if (target == nullptr) {
        return;
    }
    // Without a character the thing is still used, by nobody in particular, as the interactive
    // allows.
    if (TovraInteraction* part = InteractionPart()) {
        part->Interact(target, {Hand(), interactor});
    }
    // The interactive is called after the character's part has heard of the use, and it receives
    // nullptr when no character is set.
    target->Interact(character.Get());
}

// Ends the use on the interactive alone. The character's part is not told, which is why no kind of
// interactor is asked for here.
void TovraInteractorManager::Deselect(characters::IInteractive* target) {
    if (target != nullptr) {
        target->Stop();
    }
}

// The event gives the object, the object its interactive, and Select receives that with the kind
// Ray. An object that has no interactive arrives as nullptr, so neither the character nor the
// object is called.
void TovraInteractorManager::OnRaySelectEntered(const xr::SelectEnterEventArgs& args) {
    Select(CheckTargetForInteractable(ObjectOf(args)), InteractorKind::Ray);
}

void TovraInteractorManager::OnRaySelectExited(const xr::SelectExitEventArgs& args) {
    Deselect(CheckTargetForInteractable(ObjectOf(args)));
}

void TovraInteractorManager::OnRayHoverEntered(const xr::HoverEnterEventArgs& args) {
    Focus(CheckTargetForInteractable(ObjectOf(args)), InteractorKind::Ray);
}

void TovraInteractorManager::OnRayHoverExited(const xr::HoverExitEventArgs& args) {
    Blur(CheckTargetForInteractable(ObjectOf(args)), InteractorKind::Ray);
}

// UI events carry the object itself, so ObjectOf is not needed on this path.
void TovraInteractorManager::OnUIHoverEntered(const xr::UIHoverEventArgs& args) {
    Focus(CheckTargetForInteractable(args.uiObject), InteractorKind::UI);
}

void TovraInteractorManager::OnUIHoverExited(const xr::UIHoverEventArgs& args) {
    Blur(CheckTargetForInteractable(args.uiObject), InteractorKind::UI);
}

// Differs from the ray's listener only in the kind it names, and nothing else in the call tells
// the character's part a touch from pointing.
void TovraInteractorManager::OnDirectSelectEntered(const xr::SelectEnterEventArgs& args) {
    Select(CheckTargetForInteractable(ObjectOf(args)), InteractorKind::Direct);
}

void TovraInteractorManager::OnDirectSelectExited(const xr::SelectExitEventArgs& args) {
    Deselect(CheckTargetForInteractable(ObjectOf(args)));
}

void TovraInteractorManager::OnDirectHoverEntered(const xr::HoverEnterEventArgs& args) {
    Focus(CheckTargetForInteractable(ObjectOf(args)), InteractorKind::Direct);
}

void TovraInteractorManager::OnDirectHoverExited(const xr::HoverExitEventArgs& args) {
    Blur(CheckTargetForInteractable(ObjectOf(args)), InteractorKind::Direct);
}

void TovraInteractorManager::DescribeState(engine::SettingsVisitor& state) {
    state.Report("queuedDeactivateTeleport", queuedDeactivateTeleport,
                 "Whether the teleport ray goes off after this frame's interaction pass.");
}

}  // namespace tovra
