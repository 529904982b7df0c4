/*
 * Answers ray and point queries for a sphere centred on the local origin. ResizeShape turns the
 * radius setting and the scale into scaledRadius_, gives that to Bullet's shape, and the three
 * queries read the same value, so both agree on the size.
 */
#include "tovra/platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/BulletShapes.h"

namespace physics {

using engine::Vector3;

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) {
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::DescribeSettings(engine::SettingsVisitor& settings) {
    Collider::DescribeSettings(settings);
    settings("radius", radius_, {"m", "Radius of the sphere."});
}

std::unique_ptr<btConvexInternalShape> SphereCollider::CreateShape() const {
    return std::make_unique<detail::ResizableSphere>();
}

void SphereCollider::ResizeShape(btConvexInternalShape& shape, Vector3 scale) {
    // Mirrored axes count by magnitude: radius 0.5 with scale (1, -3, 2) gives 0.5 x 3 = 1.5.
    float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    scaledRadius_ = std::max(std::fabs(radius_) * largest, detail::kSmallestDimension);
    static_cast<detail::ResizableSphere&>(shape).Resize(scaledRadius_);
}

bool SphereCollider::LocalRaycast(Vector3 origin, Vector3 direction, float maxDistance,
                                  float& distance, Vector3& normal) const {
    // Solves t² + 2bt + c = 0, which requires a direction of length 1. From (0, 0, -5) along +z
    // with radius 1: b = -5, c = 24, discriminant 1, so t = 4.
    float b = glm::dot(origin, direction);
    float c = glm::dot(origin, origin) - scaledRadius_ * scaledRadius_;
    float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return false;
    }
    float t = -b - std::sqrt(discriminant);
    // Only the nearer root counts, so a ray starting inside the sphere has a negative t and
    // misses.
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    distance = t;
    normal = glm::normalize(origin + direction * t);
    return true;
}

Vector3 SphereCollider::LocalClosestPoint(Vector3 point) const {
    float length = glm::length(point);
    // Also catches the centre itself, keeping a zero length out of the division below.
    if (length <= scaledRadius_) {
        return point;
    }
    return point * (scaledRadius_ / length);
}

bool SphereCollider::LocalContains(Vector3 point) const {
    return glm::dot(point, point) <= scaledRadius_ * scaledRadius_;
}

}  // namespace physics
