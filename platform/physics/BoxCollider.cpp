/*
 * Answers ray, closest-point and containment queries for a box centred on the origin of its local
 * space, and sizes the Bullet shape standing for it. ResizeShape turns the edge lengths and a
 * scale into halfExtents_, which the three queries read. They therefore answer for the size and
 * scale last applied there, not for a size set since.
 */
#include "tovra/platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/BulletShapes.h"

namespace physics {

using engine::Vector3;

void BoxCollider::SetSize(Vector3 size) {
    if (size_ == size) {
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider::DescribeSettings(engine::SettingsVisitor& settings) {
    Collider::DescribeSettings(settings);
    settings("size", size_, {"m", "Edge lengths along the object's x, y and z."});
}

std::unique_ptr<btConvexInternalShape> BoxCollider::CreateShape() const {
    return std::make_unique<detail::ResizableBox>();
}

// The absolute value makes a mirroring scale harmless: size 2 at scale -3 gives half extent 3. The
// cast relies on the shape being the kind CreateShape makes.
void BoxCollider::ResizeShape(btConvexInternalShape& shape, Vector3 scale) {
    halfExtents_ = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(detail::kSmallestDimension));
    static_cast<detail::ResizableBox&>(shape).Resize(detail::ToBullet(halfExtents_));
}

bool BoxCollider::LocalRaycast(Vector3 origin, Vector3 direction, float maxDistance,
                               float& distance, Vector3& normal) const {
    float enter = -engine::maths::kLargestFloat;
    float exit = engine::maths::kLargestFloat;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces misses if it starts outside them; otherwise the axis
        // sets no limit, and dividing by almost zero is avoided.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (std::fabs(origin[axis]) > halfExtents_[axis]) {
                return false;
            }
            continue;
        }
        float near = (-halfExtents_[axis] - origin[axis]) / direction[axis];
        float far = (halfExtents_[axis] - origin[axis]) / direction[axis];
        if (near > far) {
            std::swap(near, far);
        }
        // The latest entry over the axes is where the ray meets the box, and its axis gives the
        // face.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
    }
    // Entering behind the origin means the origin is inside; callers test that first.
    if (enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) {
        return false;
    }
    distance = enter;
    normal = Vector3(0.0f);
    normal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

Vector3 BoxCollider::LocalClosestPoint(Vector3 point) const {
    return glm::clamp(point, -halfExtents_, halfExtents_);
}

bool BoxCollider::LocalContains(Vector3 point) const {
    return std::fabs(point.x) <= halfExtents_.x && std::fabs(point.y) <= halfExtents_.y &&
           std::fabs(point.z) <= halfExtents_.z;
}

}  // namespace physics
