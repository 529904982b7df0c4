#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SettingsVisitor.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

using engine::Quaternion;
using engine::Vector3;

Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) {
        return;
    }
    isTrigger_ = isTrigger;
    if (world_ != nullptr) {
        world_->ColliderTriggerChanged(*this);
    }
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    // Contacts read the material when they are made, so nothing else needs telling.
    if (!(material_ == material)) {
        material_ = material;
    }
}

void Collider::SetCenter(Vector3 center) {
    if (center_ == center) {
        return;
    }
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_ != nullptr) {
        world_->ColliderShapeChanged(*this);
    }
}

int Collider::Layer() const {
    return GetGameObject().Layer();
}

Vector3 Collider::ShapePosition() const {
    if (attached_ != nullptr) {
        return attached_->Position() + attached_->Rotation() * posePosition_;
    }
    return posePosition_;
}

Quaternion Collider::ShapeRotation() const {
    if (attached_ != nullptr) {
        return attached_->Rotation() * poseRotation_;
    }
    return poseRotation_;
}

Bounds Collider::GetBounds() const {
    Vector3 position = ShapePosition();
    if (shape_ == nullptr) {
        return Bounds{position, position};
    }
    btVector3 min;
    btVector3 max;
    shape_->getAabb(detail::ToBullet(position, ShapeRotation()), min, max);
    return Bounds{detail::FromBullet(min), detail::FromBullet(max)};
}

bool Collider::ContainsPoint(Vector3 point) const {
    return LocalContains(glm::inverse(ShapeRotation()) * (point - ShapePosition()));
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    Vector3 position = ShapePosition();
    Quaternion rotation = ShapeRotation();
    return position + rotation * LocalClosestPoint(glm::inverse(rotation) * (point - position));
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                       Vector3& normal) const {
    Vector3 position = ShapePosition();
    Quaternion rotation = ShapeRotation();
    Quaternion inverse = glm::inverse(rotation);
    Vector3 localOrigin = inverse * (origin - position);
    if (LocalContains(localOrigin)) {
        return false;
    }
    Vector3 localNormal;
    if (!LocalRaycast(localOrigin, inverse * direction, maxDistance, distance, localNormal)) {
        return false;
    }
    normal = rotation * localNormal;
    return true;
}

void Collider::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("isTrigger", isTrigger_);
    settings("material", material_);
    settings("center", center_);
}

void Collider::OnEnable() {
    GetScene().System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) {
        world_->RemoveCollider(*this);
    }
}

}  // namespace physics
