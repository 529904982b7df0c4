#pragma once
// A world-space UI button (a calibration panel's "+" and "-"): its collider is what rays find
// it by. A ray interactor pointing at it raises UI-hover events with its scene object; pressing
// the controller's UI press input while pointing at it presses it, which calls each bound
// operation by name on its target component (TestDisplay's IncreaseHeight, say).

#include <string>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace physics {
class Collider;
}

namespace xr {

class XRRayInteractor;

// One operation a press calls: the component, the operation's name and its text argument.
struct UIOperationBinding {
    engine::Ref<engine::Component> m_Target;
    std::string m_Operation;
    std::string m_Argument;

    void DescribeSettings(engine::SettingsVisitor& settings) {
        settings("m_Target", m_Target, "The component whose operation is called.");
        settings("m_Operation", m_Operation, "The operation, by name.");
        settings("m_Argument", m_Argument, "Its text argument.");
    }
};

class UIButton : public engine::Component {
public:
    UIButton() { hoveringRays_.reserve(4); }

    // A button that is not interactable is still hovered but ignores presses.
    bool m_Interactable = true;
    std::vector<UIOperationBinding> m_OnClick;

    // Raised after the bound operations ran.
    engine::Event<UIButton&> clicked;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void OnDisable() override;

    // Runs the bindings in order. A missing target or operation is logged and skipped.
    void Press();

    bool IsHovered() const { return !hoveringRays_.empty(); }

    // The enabled button that a collider stands for: on its object or above.
    static UIButton* ForCollider(const physics::Collider& collider);

private:
    friend class XRRayInteractor;

    std::vector<XRRayInteractor*> hoveringRays_;
};

}  // namespace xr
