#pragma once
// Base of the teleport destinations (areas and anchors): answers only teleport rays, and when
// such a ray's selection ends (or the chosen trigger happens) while the ray still rests on
// this destination, sends a teleport request to the rig's teleportation provider (the one
// set, else the one above the interactor, else the scene's first).

#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/physics/RaycastHit.h"
#include "tovra/platform/xr/MatchOrientation.h"
#include "tovra/platform/xr/TeleportRequest.h"
#include "tovra/platform/xr/TeleportTrigger.h"
#include "tovra/platform/xr/XRBaseInteractable.h"

namespace xr {

class TeleportationProvider;

struct TeleportingEventArgs {
    XRBaseInteractor* interactorObject = nullptr;
    XRBaseInteractable* interactableObject = nullptr;
    TeleportRequest teleportRequest;
};

class BaseTeleportationInteractable : public XRBaseInteractable {
public:
    engine::Ref<TeleportationProvider> m_TeleportationProvider;
    MatchOrientation m_MatchOrientation = MatchOrientation::WorldSpaceUp;
    TeleportTrigger m_TeleportTrigger = TeleportTrigger::OnSelectExited;

    // Raised after the provider moved the rig.
    engine::Event<const TeleportingEventArgs&> teleporting;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;

    bool IsHoverableBy(const XRBaseInteractor& interactor) const override;

protected:
    // Fills the destination from where the ray rests on this interactable; false: no teleport.
    virtual bool GenerateTeleportRequest(const XRBaseInteractor& interactor,
                                         const physics::RaycastHit& hit,
                                         TeleportRequest& request) = 0;

    void OnSelectEntered(const SelectEnterEventArgs& args) override;
    void OnSelectExited(const SelectExitEventArgs& args) override;
    void OnActivated(const ActivateEventArgs& args) override;
    void OnDeactivated(const DeactivateEventArgs& args) override;

private:
    void SendTeleportRequest(XRBaseInteractor& interactor);
    TeleportationProvider* FindProvider(const XRBaseInteractor& interactor) const;
};

}  // namespace xr
