#pragma once
// A capsule collider standing along the object's y axis: centre, radius and total height (end
// to end, caps included; a height below twice the radius gives a sphere). The radius scales with
// the larger of the x and z world scale, the height with the y scale.

#include "tovra/platform/physics/Collider.h"

namespace physics {

class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);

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
    float height_ = 2.0f;
    float scaledRadius_ = 0.5f;
    // Half the length of the straight part between the two cap centres.
    float scaledHalfSegment_ = 0.5f;
};

}  // namespace physics
