#pragma once
// Bullet shapes that can change size in place, so that a collider resized every frame (the body
// capsule that follows the head) keeps its shape object and allocates nothing. Private to the
// physics layer.

// GCC warns about Bullet's own box-plane code when it inlines it here (clang has no such warning).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletCollisionCommon.h>
#pragma GCC diagnostic pop

#include <algorithm>

namespace physics::detail {

// Below this a dimension is taken as this, so that no shape is degenerate.
inline constexpr float kSmallestDimension = 1e-4f;

class ResizableSphere : public btSphereShape {
public:
    ResizableSphere() : btSphereShape(0.5f) {}
    void Resize(float radius) { setUnscaledRadius(std::max(radius, kSmallestDimension)); }
};

class ResizableBox : public btBoxShape {
public:
    ResizableBox() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
    void Resize(const btVector3& halfExtents) {
        btVector3 half(std::max(halfExtents.x(), kSmallestDimension),
                       std::max(halfExtents.y(), kSmallestDimension),
                       std::max(halfExtents.z(), kSmallestDimension));
        // The margin lies inside the box; keep it small against the smallest side.
        m_collisionMargin = std::min(CONVEX_DISTANCE_MARGIN, 0.1f * half[half.minAxis()]);
        m_implicitShapeDimensions =
            half - btVector3(m_collisionMargin, m_collisionMargin, m_collisionMargin);
    }
};

// Bullet's capsule is measured by its radius and the straight part between the cap centres.
class ResizableCapsule : public btCapsuleShape {
public:
    ResizableCapsule() : btCapsuleShape(0.5f, 1.0f) {}
    void Resize(float radius, float halfSegment) {
        radius = std::max(radius, kSmallestDimension);
        halfSegment = std::max(halfSegment, 0.0f);
        m_implicitShapeDimensions.setValue(radius, halfSegment, radius);
        m_collisionMargin = radius;
    }
};

inline btVector3 ToBullet(const engine::Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline engine::Vector3 FromBullet(const btVector3& v) {
    return engine::Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBullet(const engine::Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline engine::Quaternion FromBullet(const btQuaternion& q) {
    return engine::Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBullet(const engine::Vector3& position, const engine::Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace physics::detail
