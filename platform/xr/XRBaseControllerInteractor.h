#pragma once
// An interactor held by a hand: selects while its controller's select input is down and
// something is hovered, and passes the controller's activate input on to what it selects.
// Finds its controller on its own object or above when none is set.

#include "tovra/platform/engine/Object.h"
#include "tovra/platform/xr/XRBaseInteractor.h"

namespace xr {

class ActionBasedController;
struct InteractionState;

class XRBaseControllerInteractor : public XRBaseInteractor {
public:
    engine::Ref<ActionBasedController> m_Controller;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    void OnEnable() override;
    bool IsSelectActive() const override;
    void ProcessInteractor() override;

    ActionBasedController* Controller() const;

protected:
    // The controller input that selects (the select input; a teleport ray overrides it).
    virtual const InteractionState* SelectInput() const;

private:
    bool activated_ = false;
};

}  // namespace xr
