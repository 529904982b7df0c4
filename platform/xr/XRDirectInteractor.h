#pragma once
// A hand's touch interactor: hovers every interactable whose colliders overlap its touch
// sphere, nearest first, and selects the nearest one while the select input is down. The
// sphere is the trigger sphere collider on its object when there is one, else the
// m_OverlapCenter / m_OverlapRadius setting (in the object's frame).

#include <array>
#include <cstdint>

#include "tovra/platform/engine/LayerMask.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/physics/QueryTriggerInteraction.h"
#include "tovra/platform/xr/XRBaseControllerInteractor.h"

namespace physics {
class Collider;
class SphereCollider;
}  // namespace physics

namespace xr {

class XRDirectInteractor : public XRBaseControllerInteractor {
public:
    static constexpr std::size_t kMaxOverlaps = 32;

    engine::Vector3 m_OverlapCenter{0.0f};
    float m_OverlapRadius = 0.1f;
    engine::LayerMask m_PhysicsLayerMask = engine::LayerMask::Everything();
    // Touchable things are often triggers, so they count by default.
    physics::QueryTriggerInteraction m_PhysicsTriggerInteraction =
        physics::QueryTriggerInteraction::Collide;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void PreprocessInteractor() override;

    // The touch sphere this frame, in world space.
    void OverlapSphere(engine::Vector3& center, float& radius) const;

private:
    // The trigger sphere's collider, looked up again only when the object's components change.
    physics::SphereCollider* Sphere() const;
    mutable physics::SphereCollider* sphere_ = nullptr;
    mutable std::uint64_t sphereLookedUpAt_ = ~std::uint64_t(0);

    std::array<physics::Collider*, kMaxOverlaps> overlaps_{};
    struct Candidate {
        XRBaseInteractable* interactable = nullptr;
        float distance = 0.0f;
        std::size_t order = 0;
    };
    std::array<Candidate, kMaxOverlaps> candidates_{};
};

}  // namespace xr
