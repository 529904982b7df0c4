#pragma once
// Rig constraint: bends a root-mid-tip chain (an arm, a leg) so that the tip reaches the
// target, bending toward the hint, with the shared analytic two-bone solver.

#include <array>

#include "tovra/platform/animation/PoseStream.h"
#include "tovra/platform/animation/RigConstraint.h"
#include "tovra/platform/animation/TwoBoneIKConstraintData.h"
#include "tovra/platform/animation/TwoBoneIKSolver.h"

namespace animation {

class TwoBoneIKConstraint : public RigConstraint {
public:
    TwoBoneIKConstraintData& Data() { return data; }

    void Bind() override;
    void Evaluate(float rigWeight) override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    TwoBoneIKConstraintData data;

private:
    bool offsetsTaken_ = false;
    PoseStream::Slot poseSlots_[3];  // root, mid, tip
    TwoBoneIKSolver::ChainCheck chainCheck_;
    PoseStream* stream_ = nullptr;  // the scene's, which outlives its components
    engine::Vector3 positionOffset_{0.0f};
    engine::Quaternion rotationOffset_{1, 0, 0, 0};
};

}  // namespace animation
