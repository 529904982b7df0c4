#pragma once
// A hand's pointing ray: casts a straight ray along its origin's forward each frame and hovers
// the interactable that the first hit belongs to (anything else that is hit blocks the ray);
// selects it while the select input is down. A world-space UI element as first hit is
// UI-hovered instead, with uiHoverEntered / uiHoverExited, and pressed by the UI press input.
//
// In teleport mode the ray aims teleports: it selects while the controller's teleport input
// (the stick pushed past its threshold) is held, considers teleport areas and anchors only
// (other things block it) and leaves UI alone. Ending that selection over a valid spot
// teleports the rig in the same interaction pass.

#include <array>

#include "tovra/platform/engine/EnumDescription.h"
#include "tovra/platform/engine/LayerMask.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/physics/QueryTriggerInteraction.h"
#include "tovra/platform/physics/RaycastHit.h"
#include "tovra/platform/xr/IXRRayProvider.h"
#include "tovra/platform/xr/XRBaseControllerInteractor.h"

namespace xr {

class UIButton;

enum class RaySelectInput { Select, Teleport };
const engine::EnumDescription& DescribeEnum(RaySelectInput);

class XRRayInteractor : public XRBaseControllerInteractor, public IXRRayProvider {
public:
    static constexpr std::size_t kMaxHits = 16;

    XRRayInteractor();

    // Where the ray starts and points (its forward); this object when unset.
    engine::Ref<engine::Transform> m_RayOriginTransform;
    float m_MaxRaycastDistance = 30.0f;
    engine::LayerMask m_RaycastMask = engine::LayerMask::Everything();
    // Trigger colliders let the ray through unless this says otherwise (UI elements are seen
    // whatever it says).
    physics::QueryTriggerInteraction m_RaycastTriggerInteraction =
        physics::QueryTriggerInteraction::Ignore;
    bool m_EnableUIInteraction = true;
    RaySelectInput m_SelectInput = RaySelectInput::Select;

    UIHoverEnterEvent uiHoverEntered;
    UIHoverExitEvent uiHoverExited;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    bool IsTeleportMode() const { return m_SelectInput == RaySelectInput::Teleport; }
    void PreprocessInteractor() override;
    void ProcessInteractor() override;

    // The UI element the ray is on, or nullptr.
    UIButton* HoveredUIElement() const { return uiHovered_; }
    // Ends the UI hover at once (the element is going away, or the ray is).
    void EndUIHover();

    engine::Transform& RayOriginTransform() override;
    engine::Vector3 RayEndPoint() const override { return rayEnd_; }
    engine::Transform* RayEndTransform() const override;
    bool TryGetCurrentRaycastHit(physics::RaycastHit& hit) const override;

protected:
    const InteractionState* SelectInput() const override;
    void OnUnregistered() override { EndUIHover(); }

private:
    bool HitsTriggers() const;
    void SetUIHover(UIButton* button, engine::Vector3 point);

    std::array<physics::RaycastHit, kMaxHits> hits_{};
    physics::RaycastHit currentHit_;
    bool hasHit_ = false;
    engine::Vector3 rayEnd_{0.0f};
    UIButton* uiCandidate_ = nullptr;
    UIButton* uiHovered_ = nullptr;
};

}  // namespace xr
