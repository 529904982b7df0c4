// Costs of the animation layer's per-frame work: one analytic two-bone solve, one full-body rig
// evaluation (four two-bone limbs and a multi-parent head), and the animator's pass with a hand
// goal.

#include <benchmark/benchmark.h>

#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/animation/MultiParentConstraint.h"
#include "tovra/platform/animation/RigBuilder.h"
#include "tovra/platform/animation/TwoBoneIKConstraint.h"
#include "tovra/platform/animation/TwoBoneIKSolver.h"

namespace {

using animation::HumanBodyBones;
using engine::Vector3;

// Times one Solve call a frame on a three-transform chain. The chain is never reset inside the
// loop, so each solve takes the pose the previous one left.
void TwoBoneSolve(benchmark::State& state) {
    engine::Scene scene;
    engine::Transform& root = scene.CreateObject("Root").GetTransform();
    engine::Transform& mid = scene.CreateObject("Mid", &root).GetTransform();
    engine::Transform& tip = scene.CreateObject("Tip", &mid).GetTransform();
    // Mid is a child of root and tip a child of mid, so these offsets are the two segment lengths:
    // 0.3 and 0.25, a chain that reaches 0.55 when straight.
    mid.SetLocalPosition(Vector3(0.3f, 0, 0));
    tip.SetLocalPosition(Vector3(0.25f, 0, 0));
    // The goal is filled once; only its target position changes in the loop, so setting the hint
    // and the weight is not timed.
    animation::TwoBoneIKGoal goal;
    goal.hasHint = true;
    goal.hint = Vector3(0.2f, -1.0f, -0.5f);
    goal.rotationWeight = 1.0f;
    float phase = 0.0f;
    for (auto _ : state) {
        // A moving target, so every solve has real work to do.
        phase += 0.01f;
        // Seen from the origin the target stays between about 0.22 (sine at -1) and 0.41 (sine at
        // 1) away, inside the chain's reach of 0.55, so the chain never has to straighten fully.
        goal.targetPosition = Vector3(0.3f + 0.1f * std::sin(phase), 0.2f * std::cos(phase), 0.1f);
        animation::TwoBoneIKSolver::Solve(root, mid, tip, goal);
        benchmark::DoNotOptimize(tip.Position());
    }
}
BENCHMARK(TwoBoneSolve);

// Builds the whole rig untimed, then moves the targets and calls the builder's Evaluate directly.
// The loop never steps the scene or calls the animator, so neither adds to the figure.
void FullBodyRigEvaluation(benchmark::State& state) {
    engine::Scene scene;
    animation::Animator& animator = animation::MannequinBuilder::Build(scene, 1.7f);
    auto& builder = animator.GetGameObject().AddComponent<animation::RigBuilder>();
    engine::GameObject& rigObject = scene.CreateObject("VR IK Rig", &animator.GetTransform());
    auto& rig = rigObject.AddComponent<animation::Rig>();
    builder.layers.emplace_back(&rig, true);

    // The two vectors are in different spaces: target is set as a world position, bend as a local
    // position under the limb's own object.
    struct LimbSetup {
        HumanBodyBones root, mid, tip;
        Vector3 target, bend;
    };
    const LimbSetup limbs[] = {
        {HumanBodyBones::LeftUpperArm,
         HumanBodyBones::LeftLowerArm,
         HumanBodyBones::LeftHand,
         {-0.35f, 1.1f, 0.3f},
         {-3, 0, 1}},
        {HumanBodyBones::RightUpperArm,
         HumanBodyBones::RightLowerArm,
         HumanBodyBones::RightHand,
         {0.35f, 1.1f, 0.3f},
         {3, 0, 1}},
        {HumanBodyBones::LeftUpperLeg,
         HumanBodyBones::LeftLowerLeg,
         HumanBodyBones::LeftFoot,
         {-0.1f, 0.1f, 0.1f},
         {0, 0, 5}},
        {HumanBodyBones::RightUpperLeg,
         HumanBodyBones::RightLowerLeg,
         HumanBodyBones::RightFoot,
         {0.1f, 0.1f, 0.1f},
         {0, 0, 5}},
    };
    std::vector<engine::Transform*> targets;
    for (const LimbSetup& limb : limbs) {
        engine::GameObject& object = scene.CreateObject("Limb IK", &rig.GetTransform());
        auto& constraint = object.AddComponent<animation::TwoBoneIKConstraint>();
        constraint.data.root = animator.GetBoneTransform(limb.root);
        constraint.data.mid = animator.GetBoneTransform(limb.mid);
        constraint.data.tip = animator.GetBoneTransform(limb.tip);
        // The target has no parent, unlike the bend goal, so the loop can place it in world space
        // without regard to the rig's objects.
        engine::Transform& target = scene.CreateObject("Target").GetTransform();
        target.SetPosition(limb.target);
        constraint.data.target = &target;
        targets.push_back(&target);
        engine::GameObject& bend = scene.CreateObject("Bend Goal", &object.GetTransform());
        bend.GetTransform().SetLocalPosition(limb.bend);
        constraint.data.hint = &bend.GetTransform();
    }
    engine::Transform& headTarget = scene.CreateObject("Head Target").GetTransform();
    headTarget.SetPosition(Vector3(0, 1.55f, 0.05f));
    auto& head = scene.CreateObject("Head IK", &rig.GetTransform())
                     .AddComponent<animation::MultiParentConstraint>();
    head.data.constrainedObject = animator.GetBoneTransform(HumanBodyBones::Head);
    // A single source with weight 1, so the head follows this one target.
    head.data.sourceObjects.emplace_back(&headTarget, 1.0f);
    // Build comes after the layer, the bones, the targets and the hints are all in place; anything
    // added later would not have been there for it to see.
    builder.Build();

    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.01f;
        float sway = 0.05f * std::sin(phase);
        for (engine::Transform* target : targets) {
            // The offset adds up over frames: each adds 0.0005 * sin(phase), and half a sine
            // cycle, about 314 frames, sums to roughly 0.1. A hand target therefore drifts from
            // 1.1 up to about 1.2 and back over some 628 frames.
            target->SetPosition(target->Position() + Vector3(0, sway * 0.01f, 0));
        }
        // The head target is set afresh from the sway each frame, so it swings 0.05 to either side
        // and gathers no drift.
        headTarget.SetPosition(Vector3(sway, 1.55f, 0.05f));
        builder.Evaluate();
        benchmark::DoNotOptimize(head.data.constrainedObject->Position());
    }
}
BENCHMARK(FullBodyRigEvaluation);

// Runs the animator alone, without a RigBuilder: the weights are set once, the goal position moves
// before each Evaluate, and the hand is read afterwards.
void AnimatorPassWithHandGoal(benchmark::State& state) {
    engine::Scene scene;
    animation::Animator& animator = animation::MannequinBuilder::Build(scene, 1.7f);
    animator.SetIKPositionWeight(animation::AvatarIKGoal::RightHand, 1.0f);
    animator.SetIKRotationWeight(animation::AvatarIKGoal::RightHand, 1.0f);
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.01f;
        // The goal height swings between 1.0 and 1.2, so successive passes get different goals.
        animator.SetIKPosition(animation::AvatarIKGoal::RightHand,
                               Vector3(0.3f, 1.1f + 0.1f * std::sin(phase), 0.3f));
        animator.Evaluate(1.0f / 90.0f);
        benchmark::DoNotOptimize(animator.GetBoneTransform(HumanBodyBones::RightHand)->Position());
    }
}
BENCHMARK(AnimatorPassWithHandGoal);

}  // namespace
