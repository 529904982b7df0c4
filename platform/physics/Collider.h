#pragma once
// Base of the collider components (capsule, box, sphere): a solid shape on a scene object. On
// an object under a Rigidbody (and not under a nearer one) the collider is part of that body's
// shape; elsewhere it is static. A trigger collider neither blocks nor is blocked, but queries
// can still see it. The component's enabled flag switches the collider on and off; the layer is
// its scene object's. The physics world (PhysicsWorld) places and queries colliders.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/physics/Bounds.h"
#include "tovra/platform/physics/PhysicsMaterial.h"

class btCollisionObject;
class btConvexInternalShape;

namespace physics {

class PhysicsWorld;
class Rigidbody;

class Collider : public engine::Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    const PhysicsMaterial& Material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material);
    // The shape's centre in the object's own frame.
    engine::Vector3 Center() const { return center_; }
    void SetCenter(engine::Vector3 center);

    // The body this collider belongs to; none for a static collider or one switched off.
    Rigidbody* AttachedRigidbody() const { return attached_; }
    int Layer() const;

    // What physics knows of the collider (its pose as of the last step or sync).
    Bounds GetBounds() const;
    engine::Vector3 ShapePosition() const;
    engine::Quaternion ShapeRotation() const;
    void ShapePose(engine::Vector3& position, engine::Quaternion& rotation) const;
    bool ContainsPoint(engine::Vector3 point) const;
    // The point of the shape nearest to `point` (the point itself when inside).
    engine::Vector3 ClosestPoint(engine::Vector3 point) const;
    // A ray from outside the shape: the distance to where it enters and the surface normal
    // there. `direction` must be of unit length. A ray starting inside reports nothing.
    bool Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                 float& distance, engine::Vector3& normal) const;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape-specific parts, in the shape's own frame (centre at the origin, scale applied).
    virtual std::unique_ptr<btConvexInternalShape> CreateShape() const = 0;
    // Takes up the settings and the object's world scale into the Bullet shape.
    virtual void ResizeShape(btConvexInternalShape& shape, engine::Vector3 scale) = 0;
    virtual bool LocalRaycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                              float& distance, engine::Vector3& normal) const = 0;
    virtual engine::Vector3 LocalClosestPoint(engine::Vector3 point) const = 0;
    virtual bool LocalContains(engine::Vector3 point) const = 0;

    // Called by subclasses when a size setting changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    enum class Placement { None, InBody, Standalone };

    bool isTrigger_ = false;
    PhysicsMaterial material_;
    engine::Vector3 center_{0.0f};

    PhysicsWorld* world_ = nullptr;
    Rigidbody* attached_ = nullptr;
    Placement placement_ = Placement::None;
    std::unique_ptr<btConvexInternalShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    // Pose of the shape relative to the attached body's frame, or in the world when there is
    // none; scale is already in the shape.
    engine::Vector3 posePosition_{0.0f};
    engine::Quaternion poseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 appliedScale_{1.0f};
    std::uint64_t stamp_ = 0;
    // The body the world last found for this collider, and when (see PhysicsWorld::KnownOwner).
    struct OwnerFoundAt {
        std::uint64_t hierarchy = 0;
        std::uint64_t bodies = 0;
        bool found = false;
    };
    OwnerFoundAt ownerFoundAt_;
    Rigidbody* foundOwner_ = nullptr;

    // What ShapePose last worked out for a collider on a body, and the bytes of what it was
    // worked out from: the body's Bullet pose, its offset and the shape's pose on it; and the
    // shape's frame on Bullet's body that the last two gave.
    alignas(16) mutable unsigned char shapePoseBodyPose_[64] = {};
    alignas(16) mutable unsigned char shapeLocalFrame_[64] = {};
    mutable unsigned char shapePoseOffset_[12 + 16] = {};
    mutable unsigned char shapePoseOnBody_[12 + 16] = {};
    mutable engine::Vector3 shapePosition_{0.0f};
    mutable engine::Quaternion shapeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool shapePoseKept_ = false;
};

}  // namespace physics
