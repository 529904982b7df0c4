#pragma once
// An axis-aligned box in world space, given by its corners (a collider's bounds).

#include "tovra/platform/engine/Maths.h"

namespace physics {

struct Bounds {
    engine::Vector3 min{0.0f};
    engine::Vector3 max{0.0f};

    engine::Vector3 Center() const { return (min + max) * 0.5f; }
    engine::Vector3 Size() const { return max - min; }
    bool Contains(engine::Vector3 point) const {
        return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
               point.y <= max.y && point.z <= max.z;
    }
};

}  // namespace physics
