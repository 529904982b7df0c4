#pragma once
// A box collider: centre and full size along the object's own axes, scaled by the object's
// world scale.

#include "tovra/platform/physics/Collider.h"

namespace physics {

class BoxCollider : public Collider {
public:
    engine::Vector3 Size() const { return size_; }
    void SetSize(engine::Vector3 size);

    void DescribeSettings(engine::SettingsVisitor& settings) override;

protected:
    std::unique_ptr<btConvexInternalShape> CreateShape() const override;
    void ResizeShape(btConvexInternalShape& shape, engine::Vector3 scale) override;
    bool LocalRaycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                      float& distance, engine::Vector3& normal) const override;
    engine::Vector3 LocalClosestPoint(engine::Vector3 point) const override;
    bool LocalContains(engine::Vector3 point) const override;

private:
    engine::Vector3 size_{1.0f};
    engine::Vector3 halfExtents_{0.5f};
};

}  // namespace physics
