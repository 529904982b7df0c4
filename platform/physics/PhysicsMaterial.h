#pragma once
// How a collider's surface rubs and bounces: friction and bounciness, and how two touching
// surfaces combine theirs. A record that colliders hold by value; scenes can also carry one as
// an owned object (the body driver's optional material).

#include "tovra/platform/engine/EnumDescription.h"
#include "tovra/platform/engine/Reflectable.h"

namespace physics {

// When the two surfaces ask for different rules, the one listed later wins.
enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };
const engine::EnumDescription& DescribeEnum(PhysicsMaterialCombine);

class PhysicsMaterial : public engine::Reflectable {
public:
    float dynamicFriction = 0.6f;
    // Kept for scenes; the solver uses one friction coefficient, the dynamic one.
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    bool operator==(const PhysicsMaterial& other) const;

    // The coefficients two touching surfaces act with.
    static float CombineFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
    static float CombineBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b);
};

}  // namespace physics
