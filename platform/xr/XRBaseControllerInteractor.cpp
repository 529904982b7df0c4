/*
 * Turns a controller's select and activate inputs into interaction. The manager asks
 * IsSelectActive during its pass to start and end selections, and calls ProcessInteractor at the
 * end of that pass, when the selection is settled. Both reach the input through Controller, so a
 * missing or disabled controller reads as both inputs released. The last activate state seen is
 * kept between frames, and changes of it are passed on.
 */
#include "tovra/platform/xr/XRBaseControllerInteractor.h"

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/XRBaseInteractable.h"

namespace xr {

void XRBaseControllerInteractor::DescribeSettings(engine::SettingsVisitor& settings) {
    XRBaseInteractor::DescribeSettings(settings);
    settings("m_Controller", m_Controller, "The controller whose inputs drive this interactor.");
}

void XRBaseControllerInteractor::OnEnable() {
    if (!m_Controller) {
        m_Controller = GetGameObject().GetComponentInParent<ActionBasedController>();
    }
    // Reset before the base registers, so an activate input already held at this point counts as a
    // new press in the next ProcessInteractor.
    activated_ = false;
    XRBaseInteractor::OnEnable();
}

ActionBasedController* XRBaseControllerInteractor::Controller() const {
    ActionBasedController* controller = m_Controller.Get();
    return controller != nullptr && controller->IsActiveAndEnabled() ? controller : nullptr;
}

const InteractionState* XRBaseControllerInteractor::SelectInput() const {
    ActionBasedController* controller = Controller();
    return controller != nullptr ? &controller->SelectInteractionState() : nullptr;
}

bool XRBaseControllerInteractor::IsSelectActive() const {
    const InteractionState* input = SelectInput();
    return input != nullptr && input->active;
}

void XRBaseControllerInteractor::ProcessInteractor() {
    ActionBasedController* controller = Controller();
    bool activate = controller != nullptr && controller->ActivateInteractionState().active;
    // Passes on changes alone: an input held for 50 frames gives an interactable selected
    // throughout one OnActivated, not 50.
    if (activate == activated_) {
        return;
    }
    activated_ = activate;
    // Only what is selected hears activate; each selection in turn, by index since a handler
    // may end selections.
    const std::vector<XRBaseInteractable*>& selected = InteractablesSelected();
    for (std::size_t i = 0; i < selected.size(); ++i) {
        XRBaseInteractable* interactable = selected[i];
        if (activate) {
            ActivateEventArgs args;
            args.interactorObject = this;
            args.interactableObject = interactable;
            args.manager = Manager();
            interactable->OnActivated(args);
        } else {
            DeactivateEventArgs args;
            args.interactorObject = this;
            args.interactableObject = interactable;
            args.manager = Manager();
            interactable->OnDeactivated(args);
        }
    }
}

}  // namespace xr
