#pragma once
// Base of everything interactors can hover and select. Registers with its scene's interaction
// manager while enabled; switching it off ends every hover and selection of it (as cancelled
// exits). The colliders on its object and on children without an interactable of their own are
// what rays and touch volumes find it by. The manager calls the On... hooks; subclasses extend
// them and scenes listen to the events.

#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/LayerMask.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/xr/InteractionEventArgs.h"

namespace physics {
class Collider;
}

namespace xr {

class XRBaseInteractor;
class XRInteractionManager;

class XRBaseInteractable : public engine::Component {
public:
    XRBaseInteractable();

    engine::Ref<XRInteractionManager> m_InteractionManager;
    // Interacts only with interactors that share a layer with it.
    engine::LayerMask m_InteractionLayers = engine::LayerMask::Everything();

    HoverEnterEvent hoverEntered;
    HoverExitEvent hoverExited;
    SelectEnterEvent selectEntered;
    SelectExitEvent selectExited;
    ActivateEvent activated;
    DeactivateEvent deactivated;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual bool IsHoverableBy(const XRBaseInteractor& interactor) const;
    virtual bool IsSelectableBy(const XRBaseInteractor& interactor) const;

    bool IsHovered() const { return !interactorsHovering_.empty(); }
    bool IsSelected() const { return !interactorsSelecting_.empty(); }
    const std::vector<XRBaseInteractor*>& InteractorsHovering() const {
        return interactorsHovering_;
    }
    const std::vector<XRBaseInteractor*>& InteractorsSelecting() const {
        return interactorsSelecting_;
    }
    bool IsRegistered() const { return registeredWith_ != nullptr; }

    // The interactable that a collider stands for: the nearest one on its object or above.
    static XRBaseInteractable* ForCollider(const physics::Collider& collider);

protected:
    friend class XRInteractionManager;
    friend class XRBaseControllerInteractor;

    virtual void OnHoverEntered(const HoverEnterEventArgs& args) { hoverEntered.Invoke(args); }
    virtual void OnHoverExited(const HoverExitEventArgs& args) { hoverExited.Invoke(args); }
    virtual void OnSelectEntered(const SelectEnterEventArgs& args) { selectEntered.Invoke(args); }
    virtual void OnSelectExited(const SelectExitEventArgs& args) { selectExited.Invoke(args); }
    virtual void OnActivated(const ActivateEventArgs& args) { activated.Invoke(args); }
    virtual void OnDeactivated(const DeactivateEventArgs& args) { deactivated.Invoke(args); }

private:
    void TryRegister(bool createManagerIfMissing);

    std::vector<XRBaseInteractor*> interactorsHovering_;
    std::vector<XRBaseInteractor*> interactorsSelecting_;
    XRInteractionManager* registeredWith_ = nullptr;
};

}  // namespace xr
