/*
 * Turns a scene's colliders into flat map shapes by projecting points onto the x-z plane and
 * keeping the lowest and highest y beside the outline. Collect filters the components and chooses
 * by collider type: boxes and capsules become sample points, whose hull Footprint stores, while
 * spheres become circles directly. Points go through the object's transform before they are
 * flattened, so its rotation shows in the outline. Shapes are appended to the caller's list in the
 * scene's pass order, and what the list already held stays.
 */
#include "sim/ColliderMap.h"

#include <algorithm>
#include <cmath>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/physics/SphereCollider.h"

namespace sim {

// Andrew's monotone chain: after sorting by x, then y, one pass builds the lower chain and a pass
// back builds the upper. Duplicates go first; fewer than three distinct points are returned
// sorted, as they are.
std::vector<engine::Vector2> ColliderMap::ConvexHull(std::vector<engine::Vector2> points) {
    std::sort(points.begin(), points.end(), [](engine::Vector2 a, engine::Vector2 b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) {
        return points;
    }
    auto cross = [](engine::Vector2 o, engine::Vector2 a, engine::Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<engine::Vector2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const engine::Vector2& p : points) {
        // Zero or less means the last point is a right turn or lies on a straight line, so it
        // goes. For (0,0), (1,0), (2,0) the product is 1*0 - 0*2 = 0 and the middle point is
        // dropped.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) {
            --k;
        }
        hull[k++] = p;
    }
    // Stops the way back from removing points of the lower chain, whose last point is where the
    // upper one starts.
    const std::size_t lower = k + 1;
    for (auto it = points.rbegin() + 1; it != points.rend(); ++it) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], *it) <= 0) {
            --k;
        }
        hull[k++] = *it;
    }
    // The way back ends on the first point again, and k - 1 cuts off that repeat.
    hull.resize(k - 1);
    return hull;
}

namespace {

engine::Vector2 TopView(engine::Vector3 point) {
    return engine::Vector2(point.x, point.z);
}

// The outline of the points seen from above, and their height range.
void Footprint(const std::vector<engine::Vector3>& points, MapShape& shape) {
    std::vector<engine::Vector2> flat;
    // Starting from a real point matters: from 0, a shape between 3 and 5 would get a bottom of 0.
    shape.bottom = points.empty() ? 0.0f : points.front().y;
    shape.top = shape.bottom;
    for (const engine::Vector3& point : points) {
        flat.push_back(TopView(point));
        shape.bottom = std::min(shape.bottom, point.y);
        shape.top = std::max(shape.top, point.y);
    }
    shape.outline = ColliderMap::ConvexHull(std::move(flat));
}

void AddBox(const physics::BoxCollider& box, MapShape& shape) {
    const engine::Transform& transform = box.GetTransform();
    const engine::Vector3 half = box.Size() * 0.5f;
    std::vector<engine::Vector3> corners;
    // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                     i & 4 ? half.z : -half.z);
        corners.push_back(transform.TransformPoint(box.Center() + corner));
    }
    Footprint(corners, shape);
}

void AddCapsule(const physics::CapsuleCollider& capsule, MapShape& shape) {
    const engine::Transform& transform = capsule.GetTransform();
    const float radius = capsule.Radius();
    // The height includes the round ends: height 2 and radius 0.5 leave 1 - 0.5 = 0.5. A height
    // under twice the radius is clamped to 0, which makes both ends one sphere.
    const float halfSegment = std::max(0.0f, capsule.Height() * 0.5f - radius);
    // The capsule's footprint is the hull of its two end spheres' outlines.
    std::vector<engine::Vector3> points;
    for (float end : {-halfSegment, halfSegment}) {
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) / 16.0f * 6.2831853f;
            // One circle in each coordinate plane, because a single ring would flatten to a line
            // once the capsule is tipped over.
            for (const engine::Vector3 offset :
                 {engine::Vector3(std::cos(angle) * radius, end, std::sin(angle) * radius),
                  engine::Vector3(std::cos(angle) * radius, end + std::sin(angle) * radius, 0),
                  engine::Vector3(0, end + std::sin(angle) * radius, std::cos(angle) * radius)}) {
                points.push_back(transform.TransformPoint(capsule.Center() + offset));
            }
        }
    }
    Footprint(points, shape);
}

}  // namespace

void ColliderMap::Collect(engine::Scene& scene, std::vector<MapShape>& shapes) {
    for (engine::Component* component : scene.PassOrder()) {
        auto* collider = dynamic_cast<physics::Collider*>(component);
        if (collider == nullptr || collider->IsDestroyed() || !collider->IsActiveAndEnabled() ||
            collider->GetGameObject().GetComponentInParent<physics::Rigidbody>() != nullptr) {
            continue;
        }
        MapShape shape;
        shape.trigger = collider->IsTrigger();
        shape.name = scene.PathOf(collider->GetGameObject());
        if (const auto* box = dynamic_cast<const physics::BoxCollider*>(collider)) {
            AddBox(*box, shape);
        } else if (const auto* capsule = dynamic_cast<const physics::CapsuleCollider*>(collider)) {
            AddCapsule(*capsule, shape);
        } else if (const auto* sphere = dynamic_cast<const physics::SphereCollider*>(collider)) {
            const engine::Transform& transform = sphere->GetTransform();
            // Mirrored objects have negative scale, which would turn the radius negative.
            const engine::Vector3 scale = glm::abs(transform.LossyScale());
            shape.kind = MapShape::Kind::Circle;
            const engine::Vector3 centre = transform.TransformPoint(sphere->Center());
            shape.centre = TopView(centre);
            // The largest axis decides: radius 0.5 at scale (1, 2, 3) gives 1.5.
            shape.radius = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
            shape.bottom = centre.y - shape.radius;
            shape.top = centre.y + shape.radius;
        } else {
            continue;
        }
        shapes.push_back(std::move(shape));
    }
}

}  // namespace sim
