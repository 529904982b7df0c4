/*
 * Turns a press into calls on the bound components followed by the clicked event, and ends the
 * hover of every ray still on the button when it is disabled.
 */
#include "tovra/platform/xr/UIButton.h"

#include <fmt/format.h>
#include <algorithm>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/physics/Collider.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace xr {

void UIButton::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Interactable", m_Interactable, "Whether it can be pressed.");
    settings("m_OnClick", m_OnClick, "The operations called, in order, when it is pressed.");
}

void UIButton::OnDisable() {
    // The rays pointing at it see it leave while it is still here to name.
    while (!hoveringRays_.empty()) {
        // EndUIHover has to take the ray out of hoveringRays_, or this loop would not end. Reading
        // back() afresh each time stays valid while the list shrinks.
        hoveringRays_.back()->EndUIHover();
    }
}

void UIButton::Press() {
    if (!m_Interactable) {
        return;
    }
    const std::string& name = GetGameObject().Name();
    // The size is read again on each round, since an operation may add or remove bindings and
    // would invalidate an iterator.
    for (std::size_t i = 0; i < m_OnClick.size(); ++i) {
        // A copy: an operation may edit this button's bindings.
        const UIOperationBinding binding = m_OnClick[i];
        engine::Component* target = binding.m_Target.Get();
        if (target == nullptr) {
            engine::Log::Warning(fmt::format("UIButton '{0}': no target for operation '{1}'", name,
                                             binding.m_Operation));
            continue;
        }
        if (!target->InvokeOperation(binding.m_Operation, binding.m_Argument)) {
            engine::Log::Warning(fmt::format("UIButton '{0}': '{1}' has no operation '{2}'", name,
                                             target->GetGameObject().Name(), binding.m_Operation));
        }
    }
    // Raised even when bindings were skipped or there are none, but not when the button is not
    // interactable.
    clicked.Invoke(*this);
}

UIButton* UIButton::ForCollider(const physics::Collider& collider) {
    UIButton* button = collider.GetGameObject().GetComponentInParent<UIButton>();
    // A disabled button gives nullptr, and the search does not go on to another one above it.
    return button != nullptr && button->IsActiveAndEnabled() ? button : nullptr;
}

}  // namespace xr
