#pragma once
// The bridge on one hand controller of the player rig: turns the hand's direct and ray
// interactors' hover, select and UI-hover events into focus, blur and interact calls on the XR
// character's interaction part (naming the hand, found from the controller the bridge stands
// on, and the interactor) and on the interactive itself, and switches the hand between its
// pointing ray and its teleport ray for the teleport movement (a cancelled aim's teleport ray
// goes off after the frame's per-frame pass, by a routine resumed once per frame).

#include <memory>

#include "tovra/embodiment/InteractionSource.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Routine.h"
#include "tovra/platform/xr/InteractionEventArgs.h"

namespace characters {
class IInteractive;
}
namespace engine {
class GameObject;
}
namespace xr {
class IXRRayProvider;
class XRDirectInteractor;
class XRRayInteractor;
}  // namespace xr

namespace tovra {

class TovraInteraction;
class XRCharacter;

class TovraInteractorManager : public engine::Component {
public:
    // Raised with the interactor that serves the hand after a switch of rays (none possible).
    using RayInteractorChangedEvent = engine::Event<xr::IXRRayProvider*>;

    engine::Ref<xr::XRDirectInteractor> directInteractor;
    engine::Ref<xr::XRRayInteractor> rayInteractor;
    engine::Ref<xr::XRRayInteractor> teleportInteractor;
    engine::Ref<XRCharacter> character;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeState(engine::SettingsVisitor& state) override;
    void DescribeOperations(engine::OperationVisitor& operations) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;

    void OnEnable() override;
    void OnDisable() override;

    // Called by the teleport movement as its stick leaves and re-enters its dead zone.
    void StartTeleport();
    void CancelTeleport();

    // The interactive on that very object (not its parents or children), or nullptr.
    characters::IInteractive* CheckTargetForInteractable(const engine::GameObject* target) const;

    void SetupInteractorEvents();
    void TeardownInteractorEvents();
    engine::Routine OnAfterInteractionEvents();

    void OnRaySelectEntered(const xr::SelectEnterEventArgs& args);
    void OnRaySelectExited(const xr::SelectExitEventArgs& args);
    void OnRayHoverEntered(const xr::HoverEnterEventArgs& args);
    void OnRayHoverExited(const xr::HoverExitEventArgs& args);
    void OnUIHoverEntered(const xr::UIHoverEventArgs& args);
    void OnUIHoverExited(const xr::UIHoverEventArgs& args);
    void OnDirectSelectEntered(const xr::SelectEnterEventArgs& args);
    void OnDirectSelectExited(const xr::SelectExitEventArgs& args);
    void OnDirectHoverEntered(const xr::HoverEnterEventArgs& args);
    void OnDirectHoverExited(const xr::HoverExitEventArgs& args);

    // The scene's "which ray serves" event; nullptr while the scene has given none.
    RayInteractorChangedEvent* RayInteractorChanged() const { return rayInteractorChanged.get(); }
    // Gives the bridge its event (once; later calls return the same event) for listeners.
    RayInteractorChangedEvent& AddRayInteractorChanged();
    void RemoveRayInteractorChanged() { rayInteractorChanged.reset(); }

    // Set by CancelTeleport, consumed by the routine after the frame's per-frame pass.
    bool QueuedDeactivateTeleport() const { return queuedDeactivateTeleport; }

private:
    // The hand of the controller on this object or the nearest one above it; None (reported
    // once) when there is none or its characteristics name no side.
    InteractionHand Hand();
    void Focus(characters::IInteractive* target, InteractorKind interactor);
    void Blur(characters::IInteractive* target, InteractorKind interactor);
    void Select(characters::IInteractive* target, InteractorKind interactor);
    void Deselect(characters::IInteractive* target);
    static engine::GameObject* ObjectOf(const xr::BaseInteractionEventArgs& args);
    void ReportMissingCharacter();
    // The character's XR interaction part; none (reported once) without a character.
    TovraInteraction* InteractionPart();

    std::unique_ptr<RayInteractorChangedEvent> rayInteractorChanged;
    bool queuedDeactivateTeleport = false;
    engine::RoutineHandle routine_;
    // The interactors the listeners were added to, so they come off those very interactors
    // even when the scene re-points the settings while the bridge is enabled.
    engine::Ref<xr::XRRayInteractor> subscribedRay_;
    engine::Ref<xr::XRDirectInteractor> subscribedDirect_;
    bool subscribed_ = false;
    bool reportedNoCharacter_ = false;
    bool reportedNoHand_ = false;
};

}  // namespace tovra
