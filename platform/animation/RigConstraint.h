#pragma once
// Base of the rig runtime's constraints (two-bone IK, multi-parent). A rig gathers the
// constraints below it; its rig builder binds them on every build and applies them each frame,
// after the animator, in hierarchy order.

#include <string_view>

#include "tovra/platform/engine/Component.h"

namespace animation {

class RigConstraint : public engine::Component {
public:
    float Weight() const { return weight; }
    void SetWeight(float value) { weight = value; }

    // Called by the rig builder on each build: drops cached offsets, so that they are taken
    // again from the pose the bones are given, and re-arms the warning.
    virtual void Bind();
    // Applies the constraint with its own weight times rigWeight (both clamped to [0, 1]).
    virtual void Evaluate(float rigWeight) = 0;

    float weight = 1.0f;

protected:
    // Logs one warning per build naming this constraint's object; the constraint is skipped.
    void WarnSkipped(std::string_view reason);

private:
    bool warned_ = false;
};

}  // namespace animation
