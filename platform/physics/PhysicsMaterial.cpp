/*
 * Describes a surface's settings and works out the one friction and one bounciness value that two
 * touching surfaces act with. Both public combiners pass each side's coefficient and rule to a
 * shared helper, then bring the result into range.
 */
#include "tovra/platform/physics/PhysicsMaterial.h"

#include <algorithm>

#include "tovra/platform/engine/SettingsVisitor.h"

namespace physics {

const engine::EnumDescription& DescribeEnum(PhysicsMaterialCombine) {
    // Built once, on the first call, so callers can hold the returned reference. The numbers must
    // match the enum's own values.
    static const engine::EnumDescription description(
        "PhysicsMaterialCombine",
        {{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}});
    return description;
}

void PhysicsMaterial::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("dynamicFriction", dynamicFriction,
             {"0..1", "Friction while sliding; 0 slides freely."});
    settings("staticFriction", staticFriction,
             {"0..1", "Friction at rest (the layer uses the sliding friction for both)."});
    settings("bounciness", bounciness,
             {"0..1", "How much of the speed into a contact comes back out; 0 does not bounce."});
    settings("frictionCombine", frictionCombine,
             "How the frictions of two touching surfaces combine.");
    settings("bounceCombine", bounceCombine,
             "How the bounciness of two touching surfaces combine.");
}

// Exact comparison without a tolerance. Static friction counts here although the combiners ignore
// it.
bool PhysicsMaterial::operator==(const PhysicsMaterial& other) const {
    return dynamicFriction == other.dynamicFriction && staticFriction == other.staticFriction &&
           bounciness == other.bounciness && frictionCombine == other.frictionCombine &&
           bounceCombine == other.bounceCombine;
}

namespace {

float Combine(float a, float b, PhysicsMaterialCombine ruleA, PhysicsMaterialCombine ruleB) {
    // The larger enum value wins, so swapping the surfaces changes nothing: Average (0) against
    // Multiply (2) multiplies, and 0.6 with 0.5 gives 0.3 rather than 0.55.
    switch (std::max(ruleA, ruleB)) {
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicsMaterialCombine::Average:
        default:
            return (a + b) * 0.5f;
    }
}

}  // namespace

float PhysicsMaterial::CombineFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    // Only the lower end is held: a friction above 1 passes through, while a negative result
    // becomes 0.
    return std::max(
        0.0f, Combine(a.dynamicFriction, b.dynamicFriction, a.frictionCombine, b.frictionCombine));
}

float PhysicsMaterial::CombineBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    // Two surfaces of 1.5 under Maximum still give 1, so the coefficient never asks for more speed
    // back than went in.
    return std::clamp(Combine(a.bounciness, b.bounciness, a.bounceCombine, b.bounceCombine), 0.0f,
                      1.0f);
}

}  // namespace physics
