#pragma once
// Base of the interactors: a thing that hovers and selects interactables. While enabled it is
// registered with its scene's interaction manager, which runs it in its per-frame pass:
// PreprocessInteractor (look for targets), then the exits and enters of hovers and selections,
// then ProcessInteractor. Switching its object off ends its hovers and selections (with
// cancelled exit events) and stops it; switching it on registers it again.

#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/LayerMask.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/xr/InteractionEventArgs.h"

namespace xr {

class XRBaseInteractable;
class XRInteractionManager;

class XRBaseInteractor : public engine::Component {
public:
    XRBaseInteractor();

    engine::Ref<XRInteractionManager> m_InteractionManager;
    engine::LayerMask m_InteractionLayers = engine::LayerMask::Everything();

    HoverEnterEvent hoverEntered;
    HoverExitEvent hoverExited;
    SelectEnterEvent selectEntered;
    SelectExitEvent selectExited;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeState(engine::SettingsVisitor& state) override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the manager each frame, first for every interactor, before any exit or enter.
    virtual void PreprocessInteractor() {}
    // This frame's candidates, best first (filled by PreprocessInteractor).
    const std::vector<XRBaseInteractable*>& ValidTargets() const { return validTargets_; }
    virtual bool IsHoverActive() const { return true; }
    virtual bool IsSelectActive() const { return false; }
    // After this interactor's exits and enters of the frame.
    virtual void ProcessInteractor() {}

    bool CanHover(const XRBaseInteractable& interactable) const;
    bool CanSelect(const XRBaseInteractable& interactable) const;

    const std::vector<XRBaseInteractable*>& InteractablesHovered() const { return hovered_; }
    const std::vector<XRBaseInteractable*>& InteractablesSelected() const { return selected_; }
    bool HasSelection() const { return !selected_.empty(); }
    bool IsHovering(const XRBaseInteractable& interactable) const;
    bool IsSelecting(const XRBaseInteractable& interactable) const;
    bool IsRegistered() const { return registeredWith_ != nullptr; }
    XRInteractionManager* Manager() const { return registeredWith_; }

protected:
    friend class XRInteractionManager;

    virtual void OnHoverEntered(const HoverEnterEventArgs& args) { hoverEntered.Invoke(args); }
    virtual void OnHoverExited(const HoverExitEventArgs& args) { hoverExited.Invoke(args); }
    virtual void OnSelectEntered(const SelectEnterEventArgs& args) { selectEntered.Invoke(args); }
    virtual void OnSelectExited(const SelectExitEventArgs& args) { selectExited.Invoke(args); }
    // Called by the manager after the interactor's hovers and selections were cancelled on
    // unregistering (UI hovers end here).
    virtual void OnUnregistered() {}

    std::vector<XRBaseInteractable*> validTargets_;

private:
    void TryRegister(bool createManagerIfMissing);

    std::vector<XRBaseInteractable*> hovered_;
    std::vector<XRBaseInteractable*> selected_;
    XRInteractionManager* registeredWith_ = nullptr;
};

}  // namespace xr
