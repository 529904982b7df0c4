#pragma once
// A sphere collider: centre and radius in the object's frame. The radius scales with the
// largest of the object's world scale axes.

#include "tovra/platform/physics/Collider.h"

namespace physics {

class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void DescribeSettings(engine::SettingsVisitor& settings) override;

protected:
    std::unique_ptr<btConvexInternalShape> CreateShape() const override;
    void ResizeShape(btConvexInternalShape& shape, engine::Vector3 scale) override;
    bool LocalRaycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                      float& distance, engine::Vector3& normal) const override;
    engine::Vector3 LocalClosestPoint(engine::Vector3 point) const override;
    bool LocalContains(engine::Vector3 point) const override;

private:
    float radius_ = 0.5f;
    float scaledRadius_ = 0.5f;
};

}  // namespace physics
