/*
 * Answers ray, closest-point and containment queries for a capsule along the local y axis, centred
 * on the origin, and sizes the matching Bullet shape. ResizeShape derives scaledRadius_ and
 * scaledHalfSegment_ from the settings and a scale, and the queries read only those two, so a new
 * radius or height counts once it has run again. Closest point and containment both measure from
 * the nearest point on the segment between the cap centres.
 */
#include "tovra/platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/BulletShapes.h"

namespace physics {

using engine::Vector3;

namespace {

// Solves for the nearer crossing with the squared length of the direction taken as 1, so the
// direction must be a unit vector. From 3 away, aimed at the centre of a sphere of radius 1, b is
// -3, c is 8 and t is 2. An origin inside the sphere gives a negative t and so no hit.
bool RaySphere(Vector3 origin, Vector3 direction, Vector3 center, float radius, float& t) {
    Vector3 offset = origin - center;
    float b = glm::dot(offset, direction);
    float c = glm::dot(offset, offset) - radius * radius;
    float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return false;
    }
    t = -b - std::sqrt(discriminant);
    return t >= 0.0f;
}

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) {
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) {
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::DescribeSettings(engine::SettingsVisitor& settings) {
    Collider::DescribeSettings(settings);
    settings("radius", radius_, {"m", "Radius of the capsule."});
    settings("height", height_,
             {"m", "Total height along the object's y axis, the round ends included."});
}

std::unique_ptr<btConvexInternalShape> CapsuleCollider::CreateShape() const {
    return std::make_unique<detail::ResizableCapsule>();
}

// Radius 0.5 and height 2 at scale (1, 2, 3) give radius 1.5, half height 2 and half segment 0.5.
// When the radius exceeds the half height the segment stays at zero, leaving a sphere.
void CapsuleCollider::ResizeShape(btConvexInternalShape& shape, Vector3 scale) {
    float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.z));
    scaledRadius_ = std::max(std::fabs(radius_) * radiusScale, detail::kSmallestDimension);
    float halfHeight = std::fabs(height_ * scale.y) * 0.5f;
    scaledHalfSegment_ = std::max(0.0f, halfHeight - scaledRadius_);
    static_cast<detail::ResizableCapsule&>(shape).Resize(scaledRadius_, scaledHalfSegment_);
}

bool CapsuleCollider::LocalRaycast(Vector3 origin, Vector3 direction, float maxDistance,
                                   float& distance, Vector3& normal) const {
    // The capsule is the union of a finite cylinder and two spheres; from outside, the ray
    // enters it where it first enters any of them.
    float best = engine::maths::kLargestFloat;
    Vector3 bestNormal(0.0f);
    float a = direction.x * direction.x + direction.z * direction.z;
    // A ray almost along y cannot enter through the side, so only the caps are tried and the
    // division by a is avoided.
    if (a > 1e-12f) {
        float b = origin.x * direction.x + origin.z * direction.z;
        float c = origin.x * origin.x + origin.z * origin.z - scaledRadius_ * scaledRadius_;
        float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            float t = (-b - std::sqrt(discriminant)) / a;
            float y = origin.y + direction.y * t;
            // Beyond the straight part the infinite cylinder is not the capsule's surface; the
            // spheres decide there.
            if (t >= 0.0f && std::fabs(y) <= scaledHalfSegment_) {
                best = t;
                Vector3 hit = origin + direction * t;
                bestNormal = glm::normalize(Vector3(hit.x, 0.0f, hit.z));
            }
        }
    }
    for (float end : {scaledHalfSegment_, -scaledHalfSegment_}) {
        Vector3 center(0.0f, end, 0.0f);
        float t;
        if (RaySphere(origin, direction, center, scaledRadius_, t) && t < best) {
            best = t;
            bestNormal = glm::normalize(origin + direction * t - center);
        }
    }
    if (best == engine::maths::kLargestFloat || best > maxDistance) {
        return false;
    }
    distance = best;
    normal = bestNormal;
    return true;
}

Vector3 CapsuleCollider::LocalClosestPoint(Vector3 point) const {
    Vector3 axisPoint(0.0f, std::clamp(point.y, -scaledHalfSegment_, scaledHalfSegment_), 0.0f);
    Vector3 offset = point - axisPoint;
    float length = glm::length(offset);
    // Returning here also covers a point on the axis, whose zero length would otherwise be divided
    // by, as the scaled radius is above zero.
    if (length <= scaledRadius_) {
        return point;
    }
    return axisPoint + offset * (scaledRadius_ / length);
}

bool CapsuleCollider::LocalContains(Vector3 point) const {
    Vector3 axisPoint(0.0f, std::clamp(point.y, -scaledHalfSegment_, scaledHalfSegment_), 0.0f);
    Vector3 offset = point - axisPoint;
    return glm::dot(offset, offset) <= scaledRadius_ * scaledRadius_;
}

}  // namespace physics
