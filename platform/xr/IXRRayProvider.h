#pragma once
// What an interactor that casts a ray offers to others (line visuals, the player rig's "which
// ray serves now" event): where the ray starts, where it ends this frame, and what it hit.

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/physics/RaycastHit.h"

namespace engine {
class Transform;
}

namespace xr {

class IXRRayProvider {
public:
    virtual ~IXRRayProvider() = default;

    virtual engine::Transform& RayOriginTransform() = 0;
    // The hit point, or the ray's far end when it hit nothing.
    virtual engine::Vector3 RayEndPoint() const = 0;
    // The transform of the collider hit, or nullptr.
    virtual engine::Transform* RayEndTransform() const = 0;
    // This frame's first hit that stopped the ray; false when it hit nothing.
    virtual bool TryGetCurrentRaycastHit(physics::RaycastHit& hit) const = 0;
};

}  // namespace xr
