/*
 * Runs a rig of constraints on a mannequin through whole scene steps and checks where the bones
 * end up. In a step the animator applies its IK goals first, then the rig builder applies the
 * constraints of its active layers in hierarchy order, so a constraint has the last word on bones
 * it shares with a goal. Blends start from the pose the bones had before the pass drove them, not
 * from last frame's result, which keeps partial weights steady. The fixture lays out the scene,
 * and tests add constraints before the first step, which builds the rig.
 */
#include "tovra/platform/animation/RigBuilder.h"

#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"
#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/animation/MultiParentConstraint.h"
#include "tovra/platform/animation/TwoBoneIKConstraint.h"
#include "tovra/platform/engine/Log.h"

namespace animation {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares world poses. The absolute value is needed because q and -q are the same rotation. The
// dot product is the cosine of half the angle between the two, so this tolerance allows about half
// a degree.
bool SamePose(const engine::Transform& a, Vector3 position, Quaternion rotation) {
    return glm::length(a.Position() - position) < 1e-4f &&
           std::abs(glm::dot(a.Rotation(), rotation)) > 1.0f - 1e-5f;
}

// A mannequin with a rig builder and one rig, as the IK rig generator lays them out.
class MannequinRig : public ::testing::Test {
protected:
    void SetUp() override {
        animator = &MannequinBuilder::Build(scene, 1.7f);
        builder = &animator->GetGameObject().AddComponent<RigBuilder>();
        engine::GameObject& rigObject = scene.CreateObject("VR IK Rig", &animator->GetTransform());
        rig = &rigObject.AddComponent<Rig>();
        builder->layers.emplace_back(rig, true);
        hand = animator->GetBoneTransform(HumanBodyBones::RightHand);
        head = animator->GetBoneTransform(HumanBodyBones::Head);
        // Read before any step, so this is the undriven rest position that later tests expect the
        // hand to return to.
        restHand = hand->Position();
        target = &scene.CreateObject("Right Hand Target").GetTransform();
        // Within the arm's reach, so a constraint at full weight can land on it exactly.
        target->SetPositionAndRotation(Vector3(0.3f, 1.1f, 0.3f), engine::maths::Euler(10, 20, 30));
    }

    // Adds a full-weight arm constraint under the rig, aimed at the fixture's shared target. The
    // order of calls to this and AddFollow is the order in which the constraints apply.
    TwoBoneIKConstraint& AddRightArm(const char* name = "Right Arm IK") {
        engine::GameObject& object = scene.CreateObject(name, &rig->GetTransform());
        auto& constraint = object.AddComponent<TwoBoneIKConstraint>();
        constraint.data.root = animator->GetBoneTransform(HumanBodyBones::RightUpperArm);
        constraint.data.mid = animator->GetBoneTransform(HumanBodyBones::RightLowerArm);
        constraint.data.tip = hand;
        constraint.data.target = target;
        engine::GameObject& bend =
            scene.CreateObject("Right Arm IK Bend Goal", &object.GetTransform());
        // The hint is a child of the constraint's object, so turning or scaling that object moves
        // the hint in the world.
        bend.GetTransform().SetLocalPosition(Vector3(3, 0, 1));
        constraint.data.hint = &bend.GetTransform();
        return constraint;
    }

    // Adds a follower with a single source of weight one. The weight argument is that of the whole
    // constraint, which blends between the object's own pose and the source's.
    MultiParentConstraint& AddFollow(const char* name, engine::Transform* constrained,
                                     engine::Transform* source, float weight) {
        engine::GameObject& object = scene.CreateObject(name, &rig->GetTransform());
        auto& constraint = object.AddComponent<MultiParentConstraint>();
        constraint.weight = weight;
        constraint.data.constrainedObject = constrained;
        constraint.data.sourceObjects.emplace_back(source, 1.0f);
        return constraint;
    }

    // Owns the objects that the pointers below refer to; none of them may be used after its object
    // is destroyed.
    engine::Scene scene;
    Animator* animator = nullptr;
    RigBuilder* builder = nullptr;
    Rig* rig = nullptr;
    engine::Transform* hand = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* target = nullptr;
    Vector3 restHand{0.0f};
};

// These defaults matter to the tests below, which set only what they change.
TEST(RigDefaults, NewConstraintsReachFullyWithoutOffsets) {
    TwoBoneIKConstraint twoBone;
    EXPECT_EQ(twoBone.weight, 1.0f);
    EXPECT_EQ(twoBone.data.targetPositionWeight, 1.0f);
    EXPECT_EQ(twoBone.data.targetRotationWeight, 1.0f);
    EXPECT_EQ(twoBone.data.hintWeight, 1.0f);
    EXPECT_FALSE(twoBone.data.maintainTargetPositionOffset);
    EXPECT_FALSE(twoBone.data.maintainTargetRotationOffset);
    MultiParentConstraint multiParent;
    EXPECT_EQ(multiParent.weight, 1.0f);
    EXPECT_TRUE(multiParent.data.sourceObjects.empty());
    EXPECT_FALSE(multiParent.data.maintainPositionOffset);
    EXPECT_FALSE(multiParent.data.maintainRotationOffset);
    EXPECT_TRUE(
        multiParent.data.constrainedPositionXAxis && multiParent.data.constrainedPositionYAxis &&
        multiParent.data.constrainedPositionZAxis && multiParent.data.constrainedRotationXAxis &&
        multiParent.data.constrainedRotationYAxis && multiParent.data.constrainedRotationZAxis);
}

TEST_F(MannequinRig, TwoBoneConstraintPutsTheHandOnItsTargetBendingTowardTheHint) {
    TwoBoneIKConstraint& arm = AddRightArm();
    scene.Step(0.02f);
    EXPECT_TRUE(SamePose(*hand, target->Position(), target->Rotation()));
    // The normal is that of the plane through shoulder, target and hint; the elbow lies in the
    // plane when its offset from the shoulder has no part along it. It reads the transforms anew
    // on each call, so it can be used again after the hint moves.
    auto expectBendInHintPlane = [&] {
        Vector3 shoulder = arm.data.root->Position();
        Vector3 elbow = arm.data.mid->Position();
        Vector3 hint = arm.data.hint->Position();
        Vector3 normal = glm::normalize(glm::cross(target->Position() - shoulder, hint - shoulder));
        EXPECT_NEAR(glm::dot(elbow - shoulder, normal), 0.0f, 1e-4f);
    };
    expectBendInHintPlane();

    // The hint follows the object that places it, turned and stretched as that may be.
    arm.GetTransform().SetLocalRotation(engine::maths::Euler(20, 40, 0));
    // The hint's local (3, 0, 1) is stretched to (4.5, 0, 2) before it is turned, so a solver that
    // ignored the scale would bend the arm in another plane.
    arm.GetTransform().SetLocalScale(Vector3(1.5f, 0.5f, 2.0f));
    scene.Step(0.02f);
    expectBendInHintPlane();

    // A target moved during the frame is reached in the same frame.
    target->SetPosition(Vector3(0.4f, 1.0f, 0.2f));
    scene.Step(0.02f);
    EXPECT_LT(glm::length(hand->Position() - target->Position()), 1e-4f);
}

TEST_F(MannequinRig, RigRunsAfterTheAnimatorsGoals) {
    AddRightArm();
    // This goal lies 0.3 away from the constraint's target, so the check below can pass only if
    // the constraint runs last.
    animator->SetIKPosition(AvatarIKGoal::RightHand, Vector3(0.5f, 1.3f, 0.2f));
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    scene.Step(0.02f);
    EXPECT_LT(glm::length(hand->Position() - target->Position()), 1e-4f);
}

TEST_F(MannequinRig, AnimatorGoalAndConstraintOnOneArmAtPartialWeightsHoldStill) {
    TwoBoneIKConstraint& arm = AddRightArm();
    arm.weight = 0.5f;
    animator->SetIKPosition(AvatarIKGoal::RightHand, Vector3(0.5f, 1.3f, 0.2f));
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.5f);
    scene.Step(0.02f);
    const Vector3 first = hand->Position();
    // Makes sure the blend moves the hand at all; otherwise the check that it holds still would
    // pass on an arm nobody drives.
    EXPECT_GT(glm::length(first - restHand), 0.05f);
    for (int frame = 0; frame < 5; ++frame) {
        scene.Step(0.02f);
    }
    // If a frame started from the result of the one before, each blend would carry the hand
    // further toward the goals.
    EXPECT_LT(glm::length(hand->Position() - first), 1e-5f) << "the blend creeps frame by frame";

    // Something else posing a bone between frames gives the pose the pass starts from there;
    // the bones it left alone go back to theirs.
    engine::Transform* upper = animator->GetBoneTransform(HumanBodyBones::RightUpperArm);
    engine::Transform* lower = animator->GetBoneTransform(HumanBodyBones::RightLowerArm);
    const Quaternion posed = engine::maths::Euler(0, 0, -60);
    upper->SetLocalRotation(posed);
    // With both weights at zero nothing drives the arm in the next step, so it shows only what the
    // pass gives back.
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
    arm.weight = 0.0f;
    scene.Step(0.02f);
    // Exact on purpose: the pose set from outside must come through unblended, while the forearm
    // and hand return to the identity they had at rest.
    EXPECT_EQ(upper->LocalRotation(), glm::normalize(posed));
    EXPECT_NEAR(std::abs(glm::dot(lower->LocalRotation(), engine::maths::Identity())), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(hand->LocalRotation(), engine::maths::Identity())), 1.0f, 1e-6f);
}

TEST_F(MannequinRig, MultiParentFollowsItsSourceAtWeightOneAndKeepsItsOwnPoseAtZero) {
    engine::Transform& source = scene.CreateObject("Head Target").GetTransform();
    source.SetPositionAndRotation(Vector3(0.1f, 1.6f, 0.2f), engine::maths::Euler(0, 30, 10));
    // Captured before the first step, as the pose that weights below one blend from.
    const Vector3 ownPosition = head->Position();
    const Quaternion ownRotation = head->Rotation();

    MultiParentConstraint& follow = AddFollow("Head IK", head, &source, 0.0f);
    scene.Step(0.02f);
    EXPECT_TRUE(SamePose(*head, ownPosition, ownRotation));

    follow.weight = 1.0f;
    scene.Step(0.02f);
    EXPECT_TRUE(SamePose(*head, source.Position(), source.Rotation()));

    follow.weight = 0.5f;
    // The step before left the head on its source. Blending from that result would keep it there,
    // so reaching the midpoint shows that the blend starts from the head's own pose.
    for (int frame = 0; frame < 4; ++frame) {
        scene.Step(0.02f);
    }
    EXPECT_LT(glm::length(head->Position() - (ownPosition + source.Position()) * 0.5f), 1e-4f)
        << "half weight is half way, and stays there";

    // Under a turned model of one scale, and a turned and stretched one, the head still lands
    // on its source.
    animator->GetTransform().SetLocalRotation(engine::maths::Euler(0, 25, 0));
    // The source is not a child of the model, so it stays where it is while the head's parents
    // change. The constraint has to turn the world pose it wants into a local one under those
    // parents.
    animator->GetTransform().SetLocalScale(Vector3(1.3f));
    follow.weight = 1.0f;
    scene.Step(0.02f);
    EXPECT_TRUE(SamePose(*head, source.Position(), source.Rotation()));
    // With unequal scales below a turned root, dividing by a single scale factor would no longer
    // put the head in the right place.
    animator->GetTransform().SetLocalScale(Vector3(1.2f, 0.9f, 1.1f));
    scene.Step(0.02f);
    EXPECT_TRUE(SamePose(*head, source.Position(), source.Rotation()));
}

TEST_F(MannequinRig, MultiParentLeavesUnconstrainedAxesTheirOwnValues) {
    // A free object under the model root, so that parent space is the model's.
    engine::Transform& follower =
        scene.CreateObject("Follower", &animator->GetTransform()).GetTransform();
    follower.SetLocalPosition(Vector3(1, 2, 3));
    follower.SetLocalRotation(engine::maths::Euler(10, 0, 20));
    engine::Transform& source = scene.CreateObject("Source").GetTransform();
    source.SetPositionAndRotation(Vector3(-1, -2, -3), engine::maths::Euler(30, 40, 50));
    MultiParentConstraint& follow = AddFollow("Follow", &follower, &source, 1.0f);
    // Y keeps the follower's 2 while X and Z take the source's -1 and -3. Of the rotation only Y
    // is taken, so the angles (10, 0, 20) become (10, 40, 20).
    follow.data.constrainedPositionYAxis = false;
    follow.data.constrainedRotationXAxis = false;
    follow.data.constrainedRotationZAxis = false;
    scene.Step(0.02f);
    EXPECT_LT(glm::length(follower.LocalPosition() - Vector3(-1, 2, -3)), 1e-5f);
    Vector3 angles = follower.LocalEulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 40.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 20.0f, 1e-3f);
}

TEST_F(MannequinRig, ConstraintsApplyInHierarchyOrder) {
    // The first constraint carries the arm's target to a marker; the second reaches for the
    // target, so it must see the carried target in the same frame.
    engine::Transform& marker = scene.CreateObject("Marker").GetTransform();
    marker.SetPositionAndRotation(Vector3(0.45f, 1.2f, 0.25f), engine::maths::Identity());
    // Has to be added before the arm. The other way round, the hand would reach for the target's
    // old place, about 0.19 away from the marker.
    AddFollow("Carry Target", target, &marker, 1.0f);
    AddRightArm();
    scene.Step(0.02f);
    // Measured against the marker, not the target, so a hand that followed a target left in place
    // would fail.
    EXPECT_LT(glm::length(hand->Position() - marker.Position()), 1e-4f);
}

TEST_F(MannequinRig, InactiveLayerHandsTheBonesBackAndALateLayerIsPickedUp) {
    AddRightArm();
    scene.Step(0.02f);
    // Confirms that the arm is driven, so that the return to rest below means something.
    ASSERT_LT(glm::length(hand->Position() - target->Position()), 1e-4f);
    // Only the flag changes, with no call to rebuild; the next step must notice it and give the
    // bones back.
    builder->layers[0].active = false;
    scene.Step(0.02f);
    EXPECT_LT(glm::length(hand->Position() - restHand), 1e-5f);

    // A second rig added after the builder started, with no explicit rebuild.
    builder->layers[0].active = true;
    engine::GameObject& second = scene.CreateObject("Second Rig", &animator->GetTransform());
    Rig& secondRig = second.AddComponent<Rig>();
    engine::Transform& source = scene.CreateObject("Head Target").GetTransform();
    source.SetPosition(Vector3(0, 1.5f, 0.3f));
    auto& follow =
        scene.CreateObject("Head IK", &second.GetTransform()).AddComponent<MultiParentConstraint>();
    follow.data.constrainedObject = head;
    follow.data.sourceObjects.emplace_back(&source, 1.0f);
    // Appending may move the vector's elements, so layers are reached by index here and not
    // through kept references.
    builder->layers.emplace_back(&secondRig, true);
    scene.Step(0.02f);
    EXPECT_LT(glm::length(head->Position() - source.Position()), 1e-5f);
}

TEST_F(MannequinRig, IdleGoalsAndLayersLeaveTheBonesUntouched) {
    // Physics and caches notice every write to a transform; nothing should be written when
    // nothing drives the bones.
    AddRightArm();
    scene.Step(0.02f);
    builder->layers[0].active = false;
    // The first step after switching off writes the bones back to rest. The stamps are taken only
    // after that has settled.
    scene.Step(0.02f);
    scene.Step(0.02f);
    std::uint64_t handStamp = hand->WorldChangeStamp();
    // The foot stands for the animator's own goals, which are idle here, as the hand stands for
    // the rig's layer.
    std::uint64_t footStamp =
        animator->GetBoneTransform(HumanBodyBones::LeftFoot)->WorldChangeStamp();
    scene.Step(0.02f);
    scene.Step(0.02f);
    EXPECT_EQ(hand->WorldChangeStamp(), handStamp);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftFoot)->WorldChangeStamp(), footStamp);
}

TEST_F(MannequinRig, ConstraintWithAbsentBonesIsSkippedWithOneWarningPerBuild) {
    // Has to exist before the first step, since that is when the rig is built and the warnings are
    // logged.
    engine::LogCapture log;
    TwoBoneIKConstraint& broken = AddRightArm("Broken IK");
    // Middle and tip stay set, so the message must list just the two fields that are absent.
    broken.data.root.Reset();
    broken.data.target.Reset();
    engine::GameObject& object = scene.CreateObject("Broken Follow", &rig->GetTransform());
    object.AddComponent<MultiParentConstraint>();
    for (int frame = 0; frame < 3; ++frame) {
        scene.Step(0.02f);
    }
    // Three frames yield one message for each constraint, in hierarchy order. Exact texts are
    // compared, so rewording a warning means changing this list.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "Rig constraint on 'Mannequin/VR IK Rig/Broken IK' skipped: no root, no target",
                  "Rig constraint on 'Mannequin/VR IK Rig/Broken Follow' skipped: no constrained "
                  "object"}));
    EXPECT_LT(glm::length(hand->Position() - restHand), 1e-6f);
    log.Clear();
    // An explicit build reports again what is still absent, which gives two lines once more.
    builder->Build();
    scene.Step(0.02f);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(MannequinRig, KeptTargetOffsetHoldsTheHandWhereTheBuildFoundIt) {
    TwoBoneIKConstraint& arm = AddRightArm();
    // The flags are set before the first step because the offset between target and hand is
    // measured when the rig is built.
    arm.data.maintainTargetPositionOffset = true;
    arm.data.maintainTargetRotationOffset = true;
    // A hint is optional: without one the constraint still solves and is not skipped.
    arm.data.hint.Reset();
    const Quaternion restRotation = hand->Rotation();
    scene.Step(0.02f);
    EXPECT_TRUE(SamePose(*hand, restHand, restRotation));
    // Toward the shoulder: the rest pose is at full stretch.
    target->SetPosition(target->Position() + Vector3(-0.1f, -0.05f, 0.1f));
    scene.Step(0.02f);
    EXPECT_LT(glm::length(hand->Position() - (restHand + Vector3(-0.1f, -0.05f, 0.1f))), 1e-4f);
}

// The same mannequin, arm constraint and goals in two scenes: in one the rig builder sits on the
// animator's object, so that the animator leaves its idle goals' bones to the rig; in the other
// it sits on an object of its own, and the animator gives them back itself before the rig runs.
// Every bone must hold the same bits at the end of every frame.
TEST(RigAfterTheAnimator, IdleGoalsLeftToTheRigEndEveryFrameAsWhenGivenBackFirst) {
    // One complete scene with its own mannequin, rig and target, so that two of them can play the
    // same frames without sharing state.
    struct Player {
        explicit Player(bool builderOnAnimator) {
            animator = &MannequinBuilder::Build(scene, 1.7f);
            // The only difference between the two players is which object carries the rig builder;
            // anything else that differed would spoil the comparison.
            engine::GameObject& driver =
                builderOnAnimator ? animator->GetGameObject() : scene.CreateObject("Rig Driver");
            auto& builder = driver.AddComponent<RigBuilder>();
            Rig& rig = scene.CreateObject("Rig", &animator->GetTransform()).AddComponent<Rig>();
            builder.layers.emplace_back(&rig, true);
            target = &scene.CreateObject("Target").GetTransform();
            arm = &scene.CreateObject("Arm IK", &rig.GetTransform())
                       .AddComponent<TwoBoneIKConstraint>();
            arm->data.root = animator->GetBoneTransform(HumanBodyBones::RightUpperArm);
            arm->data.mid = animator->GetBoneTransform(HumanBodyBones::RightLowerArm);
            arm->data.tip = animator->GetBoneTransform(HumanBodyBones::RightHand);
            arm->data.target = target;
        }

        // Sets the inputs from the frame number alone and then steps, so both players get equal
        // inputs when given the same number.
        void Frame(int frame) {
            target->SetPositionAndRotation(
                Vector3(0.3f, 1.1f + 0.01f * static_cast<float>(frame), 0.3f),
                engine::maths::Euler(10, 20.0f + static_cast<float>(frame), 30));
            // The constraint at partial and zero weights, at times without the rotation goal;
            // both hands' goals switching on and off (only the right one shares its bones).
            arm->weight = frame % 5 == 4 ? 0.0f : 0.6f;
            arm->data.targetRotationWeight = frame % 3 == 0 ? 0.0f : 1.0f;
            for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
                // The left goal is on at frames 0, 4 up to 20, the right one at 2, 6 up to 22.
                // After frame 23 the left has been idle for three frames, which the rest check at
                // the end relies on.
                bool on = (frame + (goal == AvatarIKGoal::LeftHand ? 0 : 2)) % 4 == 0;
                animator->SetIKPositionWeight(goal, on ? 0.7f : 0.0f);
                animator->SetIKRotationWeight(goal, on ? 0.5f : 0.0f);
                animator->SetIKPosition(
                    goal, Vector3(goal == AvatarIKGoal::LeftHand ? -0.4f : 0.4f, 1.2f, 0.25f));
                animator->SetIKRotation(goal, engine::maths::Euler(0, 40, 10));
            }
            scene.Step(0.02f);
        }

        engine::Scene scene;
        Animator* animator = nullptr;
        engine::Transform* target = nullptr;
        TwoBoneIKConstraint* arm = nullptr;
    };
    Player leftToRig(true);
    Player givenBackFirst(false);
    for (int frame = 0; frame < 24; ++frame) {
        // Names the frame in any failure below; the trace further down adds the bone.
        SCOPED_TRACE(frame);
        leftToRig.Frame(frame);
        givenBackFirst.Frame(frame);
        for (int bone = 0; bone < kHumanBoneCount; ++bone) {
            const auto humanBone = static_cast<HumanBodyBones>(bone);
            const engine::Transform* a = leftToRig.animator->GetBoneTransform(humanBone);
            const engine::Transform* b = givenBackFirst.animator->GetBoneTransform(humanBone);
            if (a == nullptr || b == nullptr) {
                continue;
            }
            SCOPED_TRACE(bone);
            // Exact equality, unlike SamePose: even a rotation with its sign flipped counts as a
            // difference here.
            EXPECT_EQ(a->LocalRotation(), b->LocalRotation());
            EXPECT_EQ(a->LocalPosition(), b->LocalPosition());
        }
    }
    // The goals have been idle for the last frames: the left arm, which no constraint drives,
    // is back at rest.
    engine::Scene restScene;
    // Never stepped, so its pose is the builder's own; the height must match the players' for the
    // comparison to be fair.
    Animator& rest = MannequinBuilder::Build(restScene, 1.7f);
    for (HumanBodyBones bone :
         {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand}) {
        EXPECT_GT(std::abs(glm::dot(leftToRig.animator->GetBoneTransform(bone)->LocalRotation(),
                                    rest.GetBoneTransform(bone)->LocalRotation())),
                  1.0f - 1e-6f);
    }
}

TEST_F(MannequinRig, SteadyFramesOfAnimatorAndRigAllocateNothing) {
    AddRightArm();
    engine::Transform& source = scene.CreateObject("Head Target").GetTransform();
    AddFollow("Head IK", head, &source, 0.5f);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    animator->SetIKPosition(AvatarIKGoal::LeftHand, Vector3(-0.3f, 1.1f, 0.3f));
    // Set once before counting, so that the parameter already exists when the loop changes it.
    animator->SetBool("isNearObject", true);
    AnimationClip walk;
    walk.name = "Walk";
    walk.loop = true;
    walk.rootMotion = Vector3(0, 0, 1);
    // The clip has to be in the list before Play looks it up by name.
    animator->clips.push_back(walk);
    animator->Play("Walk");
    // A warm-up step: the rig is built and buffers grow here, before the counter starts.
    scene.Step(0.02f);
    testing_support::AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        // Moving the target and flipping the flag keep the frames from being identical, so the
        // count covers changing input too.
        target->SetPosition(target->Position() + Vector3(0, 0.001f, 0));
        animator->SetBool("isNearObject", frame % 2 == 0);
        // Calls the two passes directly, in the order a step runs them, so that the count leaves
        // out the rest of the scene's work.
        animator->Evaluate(0.02f);
        builder->Evaluate();
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace animation
