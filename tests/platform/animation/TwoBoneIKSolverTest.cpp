/*
 * Poses small three-bone chains, solves them toward a target and checks the resulting world
 * positions and rotations. One fixture builds a simple chain for reach, folding, weights and the
 * hint. A pair of twin chains, one with extra bones between, serves to compare two ways of
 * reaching the same pose. A solve changes the transforms it is given, so tests that need the
 * starting pose build the chain anew. The last test covers which bones count as a chain at all.
 */
#include "tovra/platform/animation/TwoBoneIKSolver.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {
namespace {

using engine::Quaternion;
using engine::Vector3;

// With these lengths the tip can be at most 0.3 + 0.25 = 0.55 from the root and, fully folded, no
// nearer than 0.3 - 0.25 = 0.05.
constexpr float kUpper = 0.3f;
constexpr float kLower = 0.25f;

// A root-mid-tip chain lying along +x from the origin, with a small bend toward -z so that it
// has a bend plane of its own.
class TwoBoneChain : public ::testing::Test {
protected:
    // Runs before each test and is also called by the tests to start over. A repeated call adds a
    // new chain to the same scene and points the members at it; the earlier chain stays behind,
    // unused.
    void SetUp() override {
        root = &scene.CreateObject("Root").GetTransform();
        mid = &scene.CreateObject("Mid", root).GetTransform();
        tip = &scene.CreateObject("Tip", mid).GetTransform();
        mid->SetLocalPosition(Vector3(kUpper, 0, 0));
        tip->SetLocalPosition(Vector3(kLower, 0, 0));
        // The turns add up along the chain: the upper bone points 10 degrees off the x axis and
        // the lower one 10 - 20 = -10 degrees. That puts the mid at about z = -0.052 and the tip
        // near z = -0.009.
        root->SetLocalRotation(engine::maths::AngleAxis(10, engine::maths::kUp));
        mid->SetLocalRotation(engine::maths::AngleAxis(-20, engine::maths::kUp));
    }

    // Measured from world positions, so a solve that moved a bone instead of turning it would
    // change the result.
    float UpperLength() const { return glm::length(mid->Position() - root->Position()); }
    float LowerLength() const { return glm::length(tip->Position() - mid->Position()); }

    engine::Scene scene;
    engine::Transform* root = nullptr;
    engine::Transform* mid = nullptr;
    engine::Transform* tip = nullptr;
};

// Target and hint are world positions. The reachable flag selects which of two sets of checks
// applies.
struct ReachCase {
    const char* name;
    Vector3 target;
    Vector3 hint;
    bool reachable;
};

TEST_F(TwoBoneChain, ReachesOrStretchesTowardTargetInTheHintPlaneKeepingLengths) {
    // The distances from the root surround the limits: "close to the root" is about 0.063 away,
    // just above the shortest fold of 0.05, "at full reach" is exactly 0.55, and "just out of
    // reach" is 0.5501.
    const ReachCase cases[] = {
        {"ahead, bend up", {0.4f, 0.1f, 0.0f}, {0.2f, 1.0f, 0.0f}, true},
        {"ahead, bend down", {0.4f, 0.1f, 0.0f}, {0.2f, -1.0f, 0.0f}, true},
        {"behind and below", {-0.2f, -0.3f, 0.1f}, {0.0f, 0.0f, 1.0f}, true},
        {"close to the root", {0.06f, 0.02f, 0.0f}, {0.0f, 0.0f, -1.0f}, true},
        {"at full reach", {0.0f, 0.0f, 0.55f}, {1.0f, 0.0f, 0.0f}, true},
        {"far away", {2.0f, 1.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, false},
        {"just out of reach", {0.0f, -0.5501f, 0.0f}, {1.0f, 0.0f, 0.0f}, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same bent chain and not from the pose the previous case left.
        SetUp();
        TwoBoneIKGoal goal;
        goal.targetPosition = c.target;
        goal.hasHint = true;
        goal.hint = c.hint;
        TwoBoneIKSolver::Solve(*root, *mid, *tip, goal);

        EXPECT_NEAR(UpperLength(), kUpper, 1e-5f);
        EXPECT_NEAR(LowerLength(), kLower, 1e-5f);
        Vector3 a = root->Position();
        Vector3 b = mid->Position();
        Vector3 t = tip->Position();
        if (c.reachable) {
            EXPECT_LT(glm::length(t - c.target), 1e-4f) << "tip misses the target";
        } else {
            Vector3 direction = glm::normalize(c.target - a);
            // Out of reach, the limb lies straight along the line to the target: the mid 0.3 and
            // the tip 0.55 from the root, whatever the distance to the target.
            EXPECT_LT(glm::length(b - (a + direction * kUpper)), 1e-4f) << "mid off the line";
            EXPECT_LT(glm::length(t - (a + direction * (kUpper + kLower))), 1e-4f)
                << "tip not at full stretch toward the target";
        }
        // The bend lies in the plane of root, target and hint, on the hint's side.
        Vector3 toTarget = glm::normalize(c.target - a);
        // Takes away the part of the offset that runs along the line to the target, leaving the
        // sideways part. For "ahead, bend up" the hint (0.2, 1, 0) leaves about (-0.224, 0.894,
        // 0), which points upward from the line.
        Vector3 hintSide = c.hint - a - toTarget * glm::dot(c.hint - a, toTarget);
        Vector3 midSide = b - a - toTarget * glm::dot(b - a, toTarget);
        // The normal of the plane through root, target and hint; the mid's offset along it has to
        // be zero. This alone would also accept a bend to the opposite side, so the side is
        // checked next.
        Vector3 normal = glm::normalize(glm::cross(toTarget, hintSide));
        EXPECT_NEAR(glm::dot(b - a, normal), 0.0f, 1e-4f) << "bend out of the hint plane";
        // A limb at full stretch has almost no sideways offset, and the direction of such a
        // remainder is rounding noise, so the side is compared only when there is a real bend.
        if (c.reachable && glm::length(midSide) > 1e-3f) {
            EXPECT_GT(glm::dot(midSide, hintSide), 0.0f) << "bends away from the hint";
        }
    }
}

// A target on the root gives no direction at all, where a careless normalisation would divide by
// zero and spread NaN through the pose. The second solve goes on from the pose of the first, so
// such damage would still be visible at the end.
TEST_F(TwoBoneChain, TargetInsideTheShortestFoldLeavesTheChainFoldedAndFinite) {
    TwoBoneIKGoal goal;
    goal.targetPosition = Vector3(0.0f, 0.0f, 0.0f);  // at the root itself
    TwoBoneIKSolver::Solve(*root, *mid, *tip, goal);
    // A distance of 0.01 is below the shortest fold of 0.05, so the tip cannot get there and has
    // to stay 0.05 from the root.
    goal.targetPosition = Vector3(0.01f, 0.0f, 0.0f);
    TwoBoneIKSolver::Solve(*root, *mid, *tip, goal);
    Vector3 t = tip->Position();
    EXPECT_FALSE(glm::any(glm::isnan(t)));
    EXPECT_NEAR(UpperLength(), kUpper, 1e-5f);
    EXPECT_NEAR(glm::length(t - root->Position()), kUpper - kLower, 1e-3f);
}

TEST_F(TwoBoneChain, WeightsBlendPositionAndRotation) {
    const Vector3 target(0.3f, 0.3f, 0.1f);
    const Quaternion targetRotation = engine::maths::Euler(0, 90, 0);
    struct WeightCase {
        float positionWeight;
        float rotationWeight;
    };
    // No effect, half way and full effect. Both weights have the same value in each case.
    for (WeightCase c : {WeightCase{0, 0}, WeightCase{0.5f, 0.5f}, WeightCase{1, 1}}) {
        SCOPED_TRACE(c.positionWeight);
        SetUp();
        // The starting pose is noted before the solve, because the expected results are blends
        // between it and the goal.
        Vector3 startTip = tip->Position();
        Quaternion startRotation = tip->Rotation();
        Vector3 startMid = mid->Position();
        TwoBoneIKGoal goal;
        goal.targetPosition = target;
        goal.targetRotation = targetRotation;
        goal.positionWeight = c.positionWeight;
        goal.rotationWeight = c.rotationWeight;
        TwoBoneIKSolver::Solve(*root, *mid, *tip, goal);

        // The tip is expected on the straight line from its start to the target. At weight 0.5 it
        // goes from about (0.542, 0, -0.009) toward (0.3, 0.3, 0.1) and ends near (0.421, 0.15,
        // 0.046).
        Vector3 expectedTip = startTip + (target - startTip) * c.positionWeight;
        EXPECT_LT(glm::length(tip->Position() - expectedTip), 1e-4f);
        Quaternion expectedRotation = glm::slerp(startRotation, targetRotation, c.rotationWeight);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(tip->Rotation(), expectedRotation)), 1.0f, 1e-5f);
        // The tip could stay in place while the bend turns around it, so the mid is checked too,
        // with a tighter limit.
        if (c.positionWeight == 0.0f) {
            EXPECT_LT(glm::length(mid->Position() - startMid), 1e-6f) << "weight 0 moved the mid";
        }
    }
}

TEST_F(TwoBoneChain, HintWeightTurnsTheBendPlanePartWay) {
    // Straight along +x, target ahead: the current bend is toward -z, the hint toward +y.
    TwoBoneIKGoal goal;
    goal.targetPosition = Vector3(0.4f, 0.0f, 0.0f);
    goal.hasHint = true;
    goal.hint = Vector3(0.2f, 1.0f, 0.0f);
    // At hint weight 0 the hint is present but has no say, and the limb keeps the bend toward -z
    // it started with.
    goal.hintWeight = 0.0f;
    TwoBoneIKSolver::Solve(*root, *mid, *tip, goal);
    EXPECT_NEAR(mid->Position().y, 0.0f, 1e-5f);
    EXPECT_LT(mid->Position().z, -0.01f);

    // The first solve has changed the chain, so it is rebuilt; the goal is kept and differs only
    // in its hint weight.
    SetUp();
    goal.hintWeight = 0.5f;
    TwoBoneIKSolver::Solve(*root, *mid, *tip, goal);
    Vector3 b = mid->Position();
    // Seen along the x axis, -z and +y are 90 degrees apart, so half the turn is 45 degrees and
    // both parts are equal. For a target 0.4 away the mid stands about 0.187 off the line, giving
    // roughly 0.132 in y and -0.132 in z.
    EXPECT_NEAR(b.y, -b.z, 1e-4f) << "half way between -z and +y";
    // Rules out a straight limb, where y and z would both be zero and the check above would pass.
    EXPECT_GT(b.y, 0.01f);
}

// The same limb built twice under one parent: once of direct children, once with a bone of
// identity pose between root and mid and between mid and tip. Solved alike, the two must end
// in the same world pose whatever the parent's and the bones' own rotations and scales.
struct TwinChains {
    // The second twin gets "Twist" between root and mid and "End" between mid and tip. Neither is
    // given a pose, so they add nothing to the chain's world pose.
    TwinChains() {
        for (int twin = 0; twin < 2; ++twin) {
            engine::Transform* r = &scene.CreateObject("Root").GetTransform();
            engine::Transform* m = &scene.CreateObject("Mid", r).GetTransform();
            engine::Transform* t = &scene.CreateObject("Tip", m).GetTransform();
            if (twin == 1) {
                engine::Transform* between = &scene.CreateObject("Twist", r).GetTransform();
                m->SetParent(between, false);
                engine::Transform* end = &scene.CreateObject("End", m).GetTransform();
                t->SetParent(end, false);
            }
            // The local poses are set after the reparenting, so both twins end with the same
            // values whatever the reparenting did to them.
            r->SetLocalPosition(Vector3(0.1f, -0.05f, 0.02f));
            r->SetLocalRotation(engine::maths::Euler(10, 30, -5));
            m->SetLocalPosition(Vector3(kUpper, 0.02f, 0));
            m->SetLocalRotation(engine::maths::Euler(0, -25, 5));
            t->SetLocalPosition(Vector3(kLower, 0, 0.01f));
            t->SetLocalRotation(engine::maths::Euler(5, 0, 15));
            // Index 0 is the root, 1 the mid and 2 the tip; the bones between are not listed.
            chains[twin] = {r, m, t};
        }
    }

    engine::Scene scene;
    std::array<std::array<engine::Transform*, 3>, 2> chains{};
};

// The twins are compared with each other and not with a computed pose, so the test holds under
// stretching and mirroring, where bone lengths and angles are hard to state by hand.
TEST(TwoBoneIKSolverChain, DirectChildrenAndBonesBetweenSolveAlikeUnderRotationAndScale) {
    struct SpaceCase {
        const char* name;
        bool hasParent;
        Vector3 parentScale;
        Vector3 rootScale;
        Vector3 midScale;
    };
    const SpaceCase cases[] = {
        {"no parent", false, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {"turned parent", true, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {"uniformly scaled parent", true, {1.3f, 1.3f, 1.3f}, {1, 1, 1}, {1, 1, 1}},
        {"stretched parent", true, {1.5f, 0.8f, 1.1f}, {1, 1, 1}, {1, 1, 1}},
        {"mirrored parent", true, {-1.2f, 1.2f, 1.2f}, {1, 1, 1}, {1, 1, 1}},
        {"stretched bones", true, {1, 1, 1}, {1.2f, 0.9f, 1.0f}, {0.7f, 1.0f, 1.4f}},
    };
    // Partial rotation and hint weights make the blending take part in the comparison as well.
    TwoBoneIKGoal goal;
    goal.targetRotation = engine::maths::Euler(20, 70, 0);
    goal.rotationWeight = 0.6f;
    goal.hasHint = true;
    goal.hint = Vector3(0.4f, 1.5f, -0.2f);
    goal.hintWeight = 0.7f;
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TwinChains twins;
        if (c.hasParent) {
            engine::Transform* parent = &twins.scene.CreateObject("Parent").GetTransform();
            parent->SetLocalPosition(Vector3(0.2f, 1.0f, 0.1f));
            parent->SetLocalRotation(engine::maths::Euler(-15, 40, 20));
            parent->SetLocalScale(c.parentScale);
            for (auto& chain : twins.chains) {
                // Only the roots are attached to the parent, as the other bones follow them.
                chain[0]->SetParent(parent, false);
            }
        }
        // Within reach and away from full stretch, where the mid's place is well conditioned.
        goal.targetPosition = twins.chains[0][0]->Position() + Vector3(0.25f, 0.2f, 0.15f);
        // Both twins get one goal, measured from the first twin's root, which stands at the same
        // place as the second's. The target is about 0.354 away. Scaling a root afterwards does
        // not move the root itself, so that distance stays.
        for (auto& chain : twins.chains) {
            chain[0]->SetLocalScale(c.rootScale);
            chain[1]->SetLocalScale(c.midScale);
            TwoBoneIKSolver::Solve(*chain[0], *chain[1], *chain[2], goal);
        }
        for (int bone = 0; bone < 3; ++bone) {
            SCOPED_TRACE(bone);
            const engine::Transform& direct = *twins.chains[0][static_cast<std::size_t>(bone)];
            const engine::Transform& between = *twins.chains[1][static_cast<std::size_t>(bone)];
            EXPECT_LT(glm::length(direct.Position() - between.Position()), 1e-5f);
            // Absolute again because of the two signs a rotation can have; the limit allows only
            // rounding differences.
            EXPECT_GT(std::abs(glm::dot(direct.Rotation(), between.Rotation())), 1.0f - 1e-6f);
        }
    }
}

// Bones owed the rotation the pose stream gives back at the start of a frame: solving from the
// owed rotations must leave every bone with the bits it has when they are written first.
TEST(TwoBoneIKSolverChain, OwedRotationsEndAsWhenWrittenBeforeTheSolve) {
    // The target is an offset from the root, added to its position below.
    struct OwedCase {
        const char* name;
        float positionWeight;
        float rotationWeight;
        Vector3 target;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const OwedCase cases[] = {
        {"position and rotation", 1.0f, 0.6f, {0.25f, 0.2f, 0.15f}},
        {"position alone: the tip keeps its owed rotation", 0.8f, 0.0f, {0.25f, 0.2f, 0.15f}},
        {"no weight: nothing solved", 0.0f, 0.0f, {0.25f, 0.2f, 0.15f}},
        {"target not finite: the turns are refused", 1.0f, 0.0f, {infinity, 0.0f, 0.0f}},
    };
    // Not quite unit, as a pose read back and given again may be: giving it normalises it.
    const Quaternion given[3] = {engine::maths::Euler(5, 20, -10) * 1.0000002f,
                                 engine::maths::Euler(0, -40, 5) * 0.9999998f,
                                 engine::maths::Euler(10, 0, 25) * 1.0000001f};
    engine::LogCapture log;
    for (const OwedCase& c : cases) {
        for (int twin = 0; twin < 2; ++twin) {  // direct children, bones between
            SCOPED_TRACE(testing::Message() << c.name << (twin == 0 ? ", direct" : ", between"));
            // Two separate scenes with equal chains: in one the rotations are written before the
            // solve, in the other they are only announced to the solver.
            TwinChains writtenFirst;
            TwinChains owedTo;
            TwoBoneIKGoal goal;
            goal.positionWeight = c.positionWeight;
            goal.rotationWeight = c.rotationWeight;
            goal.targetRotation = engine::maths::Euler(20, 70, 0);
            // Both solves share this target. Reading the root before its rotation is written makes
            // no difference, since turning the root does not move it.
            goal.targetPosition = writtenFirst.chains[0][0]->Position() + c.target;
            goal.hasHint = true;
            goal.hint = Vector3(0.4f, 1.5f, -0.2f);
            const auto& first = writtenFirst.chains[static_cast<std::size_t>(twin)];
            const auto& owing = owedTo.chains[static_cast<std::size_t>(twin)];
            PoseStream::Handover owed[3];
            for (std::size_t bone = 0; bone < 3; ++bone) {
                first[bone]->SetLocalRotation(given[bone]);
                // With direct children all three bones are owed, with bones between just root and
                // tip, so the solver also meets a mix of owed and written bones.
                owed[bone].owed = bone != 1 || twin == 0;  // the mid is not owed on one twin
                owed[bone].given = given[bone];
                // The given value is kept as it came, and beside it the normalised value the bone
                // would hold once written.
                owed[bone].held = glm::normalize(given[bone]);
                // A bone that is not owed must already have its rotation, or the two chains would
                // start from different poses.
                if (!owed[bone].owed) {
                    owing[bone]->SetLocalRotation(given[bone]);
                }
            }
            TwoBoneIKSolver::Solve(*first[0], *first[1], *first[2], goal);
            TwoBoneIKSolver::Solve(*owing[0], *owing[1], *owing[2], goal, owed);
            for (std::size_t bone = 0; bone < 3; ++bone) {
                SCOPED_TRACE(bone);
                // A solve has to settle the debts even when both weights are zero or the target is
                // not finite.
                EXPECT_FALSE(owed[bone].owed);
                // Exact equality without a tolerance. It also rules out NaN, which does not equal
                // itself, so the case with the infinite target must leave usable numbers.
                EXPECT_EQ(owing[bone]->LocalRotation(), first[bone]->LocalRotation());
                EXPECT_EQ(owing[bone]->Position(), first[bone]->Position());
            }
        }
    }
}

// Root, mid and tip have to follow each other downward. Refused are the same bone given twice, a
// tip in another tree, the reverse order and a missing bone.
TEST(TwoBoneIKSolverChain, AcceptsOnlyOneLineOfDescent) {
    engine::Scene scene;
    engine::Transform& a = scene.CreateObject("A").GetTransform();
    engine::Transform& b = scene.CreateObject("B", &a).GetTransform();
    engine::Transform& c = scene.CreateObject("C", &b).GetTransform();
    engine::Transform& other = scene.CreateObject("Other").GetTransform();
    EXPECT_TRUE(TwoBoneIKSolver::IsChain(&a, &b, &c));
    EXPECT_FALSE(TwoBoneIKSolver::IsChain(&a, &a, &c));
    EXPECT_FALSE(TwoBoneIKSolver::IsChain(&a, &b, &other));
    EXPECT_FALSE(TwoBoneIKSolver::IsChain(&c, &b, &a));
    EXPECT_FALSE(TwoBoneIKSolver::IsChain(&a, nullptr, &c));

    // A kept answer holds only while the hierarchy stays as it was.
    TwoBoneIKSolver::ChainCheck check;
    // The first call has nothing kept and works the answer out; the following calls pass the same
    // check object with the current version of the hierarchy.
    EXPECT_TRUE(TwoBoneIKSolver::IsChain(&a, &b, &c, scene.HierarchyVersion(), check));
    c.SetParent(&other);
    EXPECT_FALSE(TwoBoneIKSolver::IsChain(&a, &b, &c, scene.HierarchyVersion(), check));
    // Moving the tip back must bring back a true answer, so a kept refusal may not outlive a
    // change any more than a kept acceptance.
    c.SetParent(&b);
    EXPECT_TRUE(TwoBoneIKSolver::IsChain(&a, &b, &c, scene.HierarchyVersion(), check));
}

}  // namespace
}  // namespace animation
