#include "tovra/platform/animation/TwoBoneIKConstraint.h"

#include <string>

#include "tovra/platform/animation/PoseStream.h"
#include "tovra/platform/animation/TwoBoneIKSolver.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {

namespace {

// Where the hint is. A hint is most often placed by an object of its own (the rig generator
// gives each limb's bend goal one, under the limb's constraint), whose world matrix nothing
// else asks for: the hint is worked out from that parent's local values and the grandparent's
// world matrix, without building the parent's every frame.
engine::Vector3 HintPosition(const engine::Transform& hint) {
    const engine::Transform* parent = hint.Parent();
    if (parent == nullptr) {
        return hint.Position();
    }
    engine::Vector3 inGrandparent =
        parent->LocalPosition() +
        parent->LocalRotation() * (parent->LocalScale() * hint.LocalPosition());
    const engine::Transform* grandparent = parent->Parent();
    return grandparent != nullptr ? grandparent->TransformPoint(inGrandparent) : inGrandparent;
}

}  // namespace

void TwoBoneIKConstraint::Bind() {
    RigConstraint::Bind();
    offsetsTaken_ = false;
}

void TwoBoneIKConstraint::Evaluate(float rigWeight) {
    engine::Transform* bones[3] = {data.root.Get(), data.mid.Get(), data.tip.Get()};
    engine::Transform* target = data.target.Get();
    if (bones[0] == nullptr || bones[1] == nullptr || bones[2] == nullptr || target == nullptr) {
        std::string missing;
        const char* names[4] = {"root", "mid", "tip", "target"};
        engine::Transform* present[4] = {bones[0], bones[1], bones[2], target};
        for (int i = 0; i < 4; ++i) {
            if (present[i] == nullptr) {
                missing += missing.empty() ? "no " : ", no ";
                missing += names[i];
            }
        }
        WarnSkipped(missing);
        return;
    }
    if (!TwoBoneIKSolver::IsChain(bones[0], bones[1], bones[2], GetScene().HierarchyVersion(),
                                  chainCheck_)) {
        WarnSkipped("root, mid and tip are not one chain of bones");
        return;
    }

    if (stream_ == nullptr) {
        stream_ = &GetScene().System<PoseStream>();
    }
    PoseStream& stream = *stream_;
    // The rotations the bones are given back for the frame are written by the solve, with its
    // own, or else after it: each bone is written once.
    PoseStream::Handover owed[3];
    for (int i = 0; i < 3; ++i) {
        stream.Begin(*bones[i], &poseSlots_[i], &owed[i]);
    }
    if (!offsetsTaken_) {
        // Offsets are taken from the pose the chain is given, before the constraint moves it.
        TwoBoneIKSolver::GiveOwed(bones, owed);
        engine::Quaternion inverseTarget = glm::inverse(target->Rotation());
        positionOffset_ = inverseTarget * (bones[2]->Position() - target->Position());
        rotationOffset_ = inverseTarget * bones[2]->Rotation();
        offsetsTaken_ = true;
    }

    float w = engine::maths::Clamp01(rigWeight) * engine::maths::Clamp01(weight);
    if (w > 0.0f) {
        TwoBoneIKGoal goal;
        goal.targetPosition = target->Position();
        goal.targetRotation = target->Rotation();
        if (data.maintainTargetPositionOffset) {
            goal.targetPosition += goal.targetRotation * positionOffset_;
        }
        if (data.maintainTargetRotationOffset) {
            goal.targetRotation = goal.targetRotation * rotationOffset_;
        }
        goal.positionWeight = w * engine::maths::Clamp01(data.targetPositionWeight);
        goal.rotationWeight = w * engine::maths::Clamp01(data.targetRotationWeight);
        if (engine::Transform* hint = data.hint.Get()) {
            goal.hasHint = true;
            goal.hint = HintPosition(*hint);
            goal.hintWeight = w * engine::maths::Clamp01(data.hintWeight);
        }
        TwoBoneIKSolver::Solve(*bones[0], *bones[1], *bones[2], goal, owed);
    } else {
        TwoBoneIKSolver::GiveOwed(bones, owed);
    }
    for (int i = 0; i < 3; ++i) {
        stream.End(*bones[i], &poseSlots_[i]);
    }
}

void TwoBoneIKConstraint::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("weight", weight, {"0..1", "How much the constraint applies."});
    settings("data", data, "The chain, its target and hint, and their weights.");
}

}  // namespace animation
