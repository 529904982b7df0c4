#include "tovra/platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/BulletShapes.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/physics/Rigidbody.h"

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

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const {
    // Only a body in the world holds colliders.
    if (attached_ == nullptr) {
        position = posePosition_;
        rotation = poseRotation_;
        return;
    }
    // Queries ask for the pose of the same shapes many times between steps, and turning Bullet's
    // matrix back into a rotation is dear: the pose is kept with the bytes it was worked out
    // from, so that a kept pose is exactly the one that would be worked out again.
    const btTransform& bodyPose = attached_->body_->getWorldTransform();
    static_assert(sizeof(btTransform) == sizeof(shapePoseBodyPose_) &&
                  sizeof(btTransform) == sizeof(shapeLocalFrame_) &&
                  sizeof(shapePoseOffset_) == sizeof(Vector3) + sizeof(Quaternion));
    // Compared in place, input by input: most calls find the kept pose good at the first, and
    // when only the body moved (it moves several times a step, its shape on it seldom), the
    // shape's frame on Bullet's body is still good.
    auto same = [](const unsigned char* kept, const auto& value) {
        return std::memcmp(kept, &value, sizeof(value)) == 0;
    };
    const bool sameOnBody = shapePoseKept_ && same(shapePoseOffset_, attached_->offsetPosition_) &&
                            same(shapePoseOffset_ + sizeof(Vector3), attached_->offsetRotation_) &&
                            same(shapePoseOnBody_, posePosition_) &&
                            same(shapePoseOnBody_ + sizeof(Vector3), poseRotation_);
    if (!sameOnBody || !same(shapePoseBodyPose_, bodyPose)) {
        // Bullet's body sits at the body's frame moved by its offset; undo that, then place the
        // shape.
        btTransform local;
        if (sameOnBody) {
            std::memcpy(static_cast<void*>(&local), shapeLocalFrame_, sizeof(local));
        } else {
            local = attached_->OffsetFrame().inverseTimes(
                detail::ToBullet(posePosition_, poseRotation_));
            std::memcpy(shapeLocalFrame_, &local, sizeof(local));
            std::memcpy(shapePoseOffset_, &attached_->offsetPosition_, sizeof(Vector3));
            std::memcpy(shapePoseOffset_ + sizeof(Vector3), &attached_->offsetRotation_,
                        sizeof(Quaternion));
            std::memcpy(shapePoseOnBody_, &posePosition_, sizeof(Vector3));
            std::memcpy(shapePoseOnBody_ + sizeof(Vector3), &poseRotation_, sizeof(Quaternion));
        }
        btTransform world = bodyPose * local;
        shapePosition_ = detail::FromBullet(world.getOrigin());
        shapeRotation_ = glm::normalize(detail::FromBullet(world.getRotation()));
        std::memcpy(shapePoseBodyPose_, &bodyPose, sizeof(bodyPose));
        shapePoseKept_ = true;
    }
    position = shapePosition_;
    rotation = shapeRotation_;
}

Vector3 Collider::ShapePosition() const {
    Vector3 position;
    Quaternion rotation;
    ShapePose(position, rotation);
    return position;
}

Quaternion Collider::ShapeRotation() const {
    Vector3 position;
    Quaternion rotation;
    ShapePose(position, rotation);
    return rotation;
}

Bounds Collider::GetBounds() const {
    Vector3 position;
    Quaternion rotation;
    ShapePose(position, rotation);
    if (shape_ == nullptr) {
        return Bounds{position, position};
    }
    btVector3 min;
    btVector3 max;
    shape_->getAabb(detail::ToBullet(position, rotation), min, max);
    return Bounds{detail::FromBullet(min), detail::FromBullet(max)};
}

bool Collider::ContainsPoint(Vector3 point) const {
    Vector3 position;
    Quaternion rotation;
    ShapePose(position, rotation);
    return LocalContains(glm::inverse(rotation) * (point - position));
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    Vector3 position;
    Quaternion rotation;
    ShapePose(position, rotation);
    return position + rotation * LocalClosestPoint(glm::inverse(rotation) * (point - position));
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                       Vector3& normal) const {
    Vector3 position;
    Quaternion rotation;
    ShapePose(position, rotation);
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
    settings("isTrigger", isTrigger_, "A trigger reports what overlaps it and blocks nothing.");
    settings("material", material_, "Friction and bounciness of the surface.");
    settings("center", center_, {"m", "The shape's centre in the object's space."});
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
