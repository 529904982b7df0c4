#include "tovra/platform/xr/XRDirectInteractor.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/physics/SphereCollider.h"
#include "tovra/platform/xr/XRBaseInteractable.h"

namespace xr {

void XRDirectInteractor::DescribeSettings(engine::SettingsVisitor& settings) {
    XRBaseControllerInteractor::DescribeSettings(settings);
    settings("m_OverlapCenter", m_OverlapCenter,
             {"m", "Centre of the touch sphere in the object's space."});
    settings("m_OverlapRadius", m_OverlapRadius, {"m", "Radius of the touch sphere."});
    settings("m_PhysicsLayerMask", m_PhysicsLayerMask, "The layers it touches.");
    settings("m_PhysicsTriggerInteraction", m_PhysicsTriggerInteraction,
             "Whether it touches trigger colliders.");
}

physics::SphereCollider* XRDirectInteractor::Sphere() const {
    const engine::GameObject& object = GetGameObject();
    if (sphereLookedUpAt_ != object.ComponentsVersion()) {
        sphere_ = object.GetComponent<physics::SphereCollider>();
        sphereLookedUpAt_ = object.ComponentsVersion();
    }
    return sphere_;
}

namespace {

// A point in the transform's frame, in the world. The frame's own origin, where a hand's touch
// volume mostly sits, is its world position, without the hand's whole world matrix, which
// nothing else asks for in a frame: the same values as through the matrix, but for the sign of
// a part that is exactly zero, which no distance sees.
engine::Vector3 WorldPoint(const engine::Transform& transform, engine::Vector3 point) {
    return point == engine::Vector3(0.0f) ? transform.Position() : transform.TransformPoint(point);
}

}  // namespace

void XRDirectInteractor::OverlapSphere(engine::Vector3& center, float& radius) const {
    const engine::Transform& transform = GetTransform();
    engine::Vector3 scale = glm::abs(transform.LossyScale());
    float largest = std::max({scale.x, scale.y, scale.z});
    physics::SphereCollider* sphere = Sphere();
    if (sphere != nullptr && sphere->IsActiveAndEnabled() && sphere->IsTrigger()) {
        center = WorldPoint(transform, sphere->Center());
        radius = sphere->Radius() * largest;
        return;
    }
    center = WorldPoint(transform, m_OverlapCenter);
    radius = m_OverlapRadius * largest;
}

void XRDirectInteractor::PreprocessInteractor() {
    validTargets_.clear();
    engine::Vector3 center;
    float radius = 0.0f;
    OverlapSphere(center, radius);
    auto& world = GetScene().System<physics::PhysicsWorld>();
    int count = world.OverlapSphere(center, radius, overlaps_, m_PhysicsLayerMask,
                                    m_PhysicsTriggerInteraction);
    const engine::Transform& own = GetTransform();
    std::size_t candidateCount = 0;
    for (int i = 0; i < count; ++i) {
        physics::Collider* collider = overlaps_[static_cast<std::size_t>(i)];
        const engine::Transform& where = collider->GetTransform();
        if (&where == &own || where.IsChildOf(own)) {
            continue;  // the hand's own touch volume
        }
        XRBaseInteractable* interactable = XRBaseInteractable::ForCollider(*collider);
        if (interactable == nullptr || !interactable->IsRegistered()) {
            continue;
        }
        float distance = glm::length(collider->ClosestPoint(center) - center);
        // An interactable with several colliders counts at its nearest one.
        Candidate* same = nullptr;
        for (std::size_t c = 0; c < candidateCount; ++c) {
            if (candidates_[c].interactable == interactable) {
                same = &candidates_[c];
            }
        }
        if (same != nullptr) {
            same->distance = std::min(same->distance, distance);
        } else {
            candidates_[candidateCount] = Candidate{interactable, distance, candidateCount};
            ++candidateCount;
        }
    }
    // Nearest first; equals keep the order the query met them in.
    std::sort(candidates_.begin(),
              candidates_.begin() + static_cast<std::ptrdiff_t>(candidateCount),
              [](const Candidate& a, const Candidate& b) {
                  return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
              });
    for (std::size_t c = 0; c < candidateCount; ++c) {
        validTargets_.push_back(candidates_[c].interactable);
    }
}

}  // namespace xr
