#pragma once
// One collider that a ray met: where, with which surface normal, how far along the ray, and the
// body the collider belongs to (none for a static collider). Filled by PhysicsWorld::Raycast
// into buffers the caller owns.

#include "tovra/platform/engine/Maths.h"

namespace physics {

class Collider;
class Rigidbody;

struct RaycastHit {
    engine::Vector3 point{0.0f};
    engine::Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

}  // namespace physics
