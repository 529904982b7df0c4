// The behaviours that stand on the animation layer, run through real animators, clips and
// skinned meshes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/scene/AnimationEventActivator.h"
#include "tovra/scene/BlendshapeSync.h"
#include "tovra/scene/DetailedWaveAnimation.h"
#include "tovra/scene/HandOnObject.h"
#include "tovra/scene/ZeroGLimbAnimation.h"

namespace {

using animation::AvatarIKGoal;
using animation::SkinnedMeshRenderer;
using engine::Vector3;

// ---- BlendshapeSync ------------------------------------------------------------------------

std::shared_ptr<animation::Mesh> MeshWithShapes(int count) {
    auto mesh = std::make_shared<animation::Mesh>();
    for (int i = 0; i < count; ++i) {
        mesh->AddBlendShape("Shape" + std::to_string(i));
    }
    return mesh;
}

// Weights belong to the renderer and not to the mesh, so renderers here may share a mesh and still
// start from different weights.
class BlendshapeSyncTest : public ::testing::Test {
protected:
    SkinnedMeshRenderer& Renderer(const char* name, std::shared_ptr<animation::Mesh> mesh,
                                  std::vector<float> weights) {
        auto& renderer = scene.CreateObject(name).AddComponent<SkinnedMeshRenderer>();
        renderer.SetSharedMesh(std::move(mesh));
        // Sets the leading weights only; an empty list leaves the renderer at its initial weights.
        for (std::size_t i = 0; i < weights.size(); ++i) {
            renderer.SetBlendShapeWeight(static_cast<int>(i), weights[i]);
        }
        return renderer;
    }

    static std::vector<float> Weights(const SkinnedMeshRenderer& renderer) {
        std::vector<float> weights;
        // The length comes from the renderer's own mesh, so a target with fewer shapes gives a
        // shorter list to compare.
        for (int i = 0; i < renderer.SharedMesh()->BlendShapeCount(); ++i) {
            weights.push_back(renderer.GetBlendShapeWeight(i));
        }
        return weights;
    }

    engine::Scene scene;
};

// Twin shares the main mesh while Beard has one of its own with as many shapes, so the copy cannot
// depend on a common mesh. The null entry sits between them to show that the targets after it are
// still reached.
TEST_F(BlendshapeSyncTest, CopiesEveryWeightByIndexPassingOverEmptyEntries) {
    auto face = MeshWithShapes(3);
    auto& main = Renderer("Face", face, {10, 20, 30});
    auto& twin = Renderer("Twin", face, {});
    auto& beard = Renderer("Beard", MeshWithShapes(3), {1, 1, 1});
    auto& sync = scene.CreateObject("Sync").AddComponent<tovra::BlendshapeSync>();
    sync.mainObject = &main;
    sync.objectsToSync = {&twin, nullptr, &beard};

    scene.Step(0.02f);
    EXPECT_EQ(Weights(twin), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(Weights(beard), (std::vector<float>{10, 20, 30}));

    // Every frame, so the targets follow the main mesh as it changes.
    main.SetBlendShapeWeight(1, 75);
    scene.Step(0.02f);
    EXPECT_EQ(Weights(beard), (std::vector<float>{10, 75, 30}));
}

// Two syncs aim at the same target, one without a main object and one whose main mesh has no
// shapes. Neither may write to it, and neither case counts as worth a warning.
TEST_F(BlendshapeSyncTest, NothingToCopyChangesNothing) {
    auto& target = Renderer("Target", MeshWithShapes(2), {4, 5});
    auto& plain = Renderer("Plain", MeshWithShapes(0), {});
    auto& unset = scene.CreateObject("Unset").AddComponent<tovra::BlendshapeSync>();
    unset.objectsToSync = {&target};
    auto& shapeless = scene.CreateObject("Shapeless").AddComponent<tovra::BlendshapeSync>();
    shapeless.mainObject = &plain;
    shapeless.objectsToSync = {&target};

    engine::LogCapture log;
    scene.Step(0.02f);
    EXPECT_EQ(Weights(target), (std::vector<float>{4, 5}));
    EXPECT_TRUE(log.lines.empty());
}

// Small takes weights 0 and 1 of the three, and Full, which comes after it, still gets all of
// them. Two frames are run but one message is expected, so the report must not repeat while the
// mismatch lasts.
TEST_F(BlendshapeSyncTest, TargetWithFewerShapesGetsTheOnesItHasAndIsReportedOnce) {
    auto& main = Renderer("Face", MeshWithShapes(3), {10, 20, 30});
    auto& small = Renderer("Small", MeshWithShapes(2), {0, 0});
    auto& full = Renderer("Full", MeshWithShapes(3), {0, 0, 0});
    auto& sync = scene.CreateObject("Sync").AddComponent<tovra::BlendshapeSync>();
    sync.mainObject = &main;
    sync.objectsToSync = {&small, &full};

    engine::LogCapture log;
    scene.Step(0.02f);
    scene.Step(0.02f);
    EXPECT_EQ(Weights(small), (std::vector<float>{10, 20}));
    EXPECT_EQ(Weights(full), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "BlendshapeSync on 'Sync': 'Small' has 2 blend shapes, fewer than "
                               "the 3 of the main mesh; the others are not copied"}));
}

// ---- HandOnObject --------------------------------------------------------------------------

double AngleBetween(engine::Quaternion a, engine::Quaternion b) {
    // The rotation that leads from a to b. The length of its vector part is the sine of half the
    // angle, which stays precise for tiny angles, where the arc cosine of w would lose digits. It
    // is also the same for d and -d, which describe one rotation.
    const engine::Quaternion d = glm::inverse(a) * b;
    const double sine = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    // Rounding can lift the sine slightly above 1, for which asin returns NaN. The factor turns
    // radians into degrees: a sine of 0.5 gives 2 * 30 = 60 degrees.
    return 2.0 * std::asin(std::min(1.0, sine)) * 57.29577951308232;
}

// Puts the component on the mannequin's own object, next to the animator it has to find there. The
// target starts within reach, so whether the hand moves is decided by the threshold a test sets.
class HandOnObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator = &animation::MannequinBuilder::Build(scene, 1.7f);
        model = &animator->GetGameObject();
        // Moved off the origin before any bone is read, so the positions below are taken in the
        // model's final place and a mix-up of local and world space would show.
        model->GetTransform().SetPosition(Vector3(2, 0, 1));
        rightHand = animator->GetBoneTransform(animation::HumanBodyBones::RightHand);
        const Vector3 shoulder =
            animator->GetBoneTransform(animation::HumanBodyBones::RightUpperArm)->Position();
        // Well within the arm's reach, in front of the chest.
        reachable = shoulder + Vector3(-0.05f, -0.2f, 0.3f);
        target = &scene.CreateObject("Cup").GetTransform();
        // The target is turned as well as placed, so the rotation goal differs from an identity
        // rotation.
        target->SetPositionAndRotation(reachable, engine::maths::Euler(20, 40, 0));
        hand = &model->AddComponent<tovra::HandOnObject>();
        hand->targetObject = target;
        // Read before the first frame, as the reference for a hand that IK has not moved.
        restHand = rightHand->Position();
    }

    // Measured from the model's root to the target, not from the hand or shoulder; tests use it to
    // set a threshold exactly at the limit.
    float Distance() const {
        return glm::distance(model->GetTransform().Position(), target->Position());
    }
    // Adds the position and rotation weights so that one number covers both: 0 when both are off,
    // 2 when both are fully on.
    float Weights() const {
        return animator->GetIKPositionWeight(AvatarIKGoal::RightHand) +
               animator->GetIKRotationWeight(AvatarIKGoal::RightHand);
    }

    engine::Scene scene;
    animation::Animator* animator = nullptr;
    engine::GameObject* model = nullptr;
    engine::Transform* rightHand = nullptr;
    engine::Transform* target = nullptr;
    tovra::HandOnObject* hand = nullptr;
    Vector3 reachable{0.0f};
    Vector3 restHand{0.0f};
};

TEST_F(HandOnObjectTest, ReachesOnlyWhenStrictlyNearerThanTheThreshold) {
    // Whatever the scene put there is replaced by the object's own animator.
    hand->animator = &animation::MannequinBuilder::Build(scene, 1.7f, "Other");

    // Makes sure the hand starts well away from the target. Otherwise the later checks that it
    // arrives there could pass without any IK.
    ASSERT_GT(glm::distance(restHand, reachable), 0.3f);
    hand->distanceThreshold = Distance();  // exactly at the threshold: not near
    scene.Step(0.02f);
    EXPECT_EQ(hand->animator.Get(), animator);
    EXPECT_FALSE(animator->GetBool("isNearObject"));
    EXPECT_EQ(Weights(), 0.0f);
    EXPECT_LT(glm::distance(rightHand->Position(), restHand), 1e-5f);

    // A little closer: the same frame's IK pass puts the hand on the target.
    target->SetPosition(model->GetTransform().Position() +
                        (reachable - model->GetTransform().Position()) * 0.999f);
    // The target was pulled along the line towards the model, so its distance is now 0.999 of the
    // threshold, just inside the strict comparison.
    scene.Step(0.02f);
    EXPECT_TRUE(animator->GetBool("isNearObject"));
    EXPECT_EQ(Weights(), 2.0f);
    EXPECT_LT(glm::distance(animator->GetIKPosition(AvatarIKGoal::RightHand), target->Position()),
              1e-6f);
    EXPECT_LT(glm::distance(rightHand->Position(), target->Position()), 1e-3f);
    EXPECT_LT(AngleBetween(rightHand->Rotation(), target->Rotation()), 0.05);

    // Out of range again: the weights drop, the goal itself stays where it was.
    const Vector3 lastGoal = target->Position();
    target->SetPosition(target->Position() + Vector3(0, 0, 5));
    scene.Step(0.02f);
    EXPECT_FALSE(animator->GetBool("isNearObject"));
    EXPECT_EQ(Weights(), 0.0f);
    // Compared for exact equality: out of range the target has moved 5 units on, yet the goal must
    // not follow it. With zero weights the old goal has no effect, and the hand returns to its
    // rest position.
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), lastGoal);
    EXPECT_LT(glm::distance(rightHand->Position(), restHand), 1e-4f);
}

// The frame pass writes isNearObject and the IK pass reads it back from the animator. Clearing it
// in between must therefore drop the weights, although the target is still well within the
// threshold of 100.
TEST_F(HandOnObjectTest, IKPassFollowsTheAnimatorsParameterNotItsOwnCopy) {
    hand->distanceThreshold = 100.0f;
    scene.Step(0.02f);
    ASSERT_EQ(Weights(), 2.0f);

    // Something else clearing the parameter between the frame pass and the IK pass wins.
    class Clearer : public engine::Component {
    public:
        void AnimationUpdate() override {
            GetGameObject().GetComponent<animation::Animator>()->SetBool("isNearObject", false);
        }
        // One below the animator's order, so this runs just ahead of the animator in the same pass
        // and the parameter is already false when IK is evaluated.
        int ExecutionOrder() const override { return animation::Animator::kExecutionOrder - 1; }
    };
    model->AddComponent<Clearer>();
    scene.Step(0.02f);
    EXPECT_EQ(Weights(), 0.0f);
}

// One object lacks the animator, the other the target. Each message is expected once although two
// frames are run.
TEST(HandOnObjectSetupTest, MissingAnimatorOrTargetIsReportedOnceAndMovesNothing) {
    engine::Scene scene;
    engine::LogCapture log;
    scene.CreateObject("Bare").AddComponent<tovra::HandOnObject>();
    animation::Animator& animator = animation::MannequinBuilder::Build(scene);
    // Set to a value other than 0 so that the check below proves something: without a target the
    // weight has to be brought down, not merely left alone.
    animator.SetIKPositionWeight(AvatarIKGoal::RightHand, 0.5f);
    auto& aimless = animator.GetGameObject().AddComponent<tovra::HandOnObject>();
    // Large enough that distance cannot be the reason why nothing moves.
    aimless.distanceThreshold = 100.0f;

    scene.Step(0.02f);
    scene.Step(0.02f);
    EXPECT_FALSE(animator.GetBool("isNearObject"));
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "HandOnObject on 'Bare': there is no Animator on its object; the hand is not "
                  "moved",
                  "HandOnObject on 'Mannequin': targetObject is not set; the hand is not moved"}));
}

TEST_F(HandOnObjectTest, PerFrameBehavioursDoNotAllocateOnceRunning) {
    using B = animation::HumanBodyBones;
    // Keeps the target in range, so the branch that sets the IK goal is measured and not the idle
    // one. The sum of 2 checked at the end confirms that it ran.
    hand->distanceThreshold = 100.0f;
    auto& limbs = model->AddComponent<tovra::ZeroGLimbAnimation>();
    limbs.leftUpperArm = animator->GetBoneTransform(B::LeftUpperArm);
    limbs.rightUpperArm = animator->GetBoneTransform(B::RightUpperArm);
    limbs.leftUpperLeg = animator->GetBoneTransform(B::LeftUpperLeg);
    limbs.rightUpperLeg = animator->GetBoneTransform(B::RightUpperLeg);
    auto& wave = model->AddComponent<tovra::DetailedWaveAnimation>();
    wave.upperArmBone = animator->GetBoneTransform(B::LeftUpperArm);
    wave.forearmBone = animator->GetBoneTransform(B::LeftLowerArm);
    wave.handBone = animator->GetBoneTransform(B::LeftHand);
    wave.fingerBones = {animator->GetBoneTransform(B::LeftIndexProximal)};
    auto mesh = MeshWithShapes(8);
    auto& face = model->AddComponent<SkinnedMeshRenderer>();
    face.SetSharedMesh(mesh);
    auto& copy = scene.CreateObject("Copy").AddComponent<SkinnedMeshRenderer>();
    copy.SetSharedMesh(mesh);
    auto& sync = model->AddComponent<tovra::BlendshapeSync>();
    sync.mainObject = &face;
    sync.objectsToSync = {&copy, nullptr};
    // One full frame before counting, so that work done once on the first frame is not held
    // against the steady state.
    scene.Step(0.02f);

    // Counts from here on. The methods are called directly, without scene.Step, which keeps the
    // engine's own per-frame work out of the result.
    testing_support::AllocationCounter counter;
    for (int frame = 0; frame < 5; ++frame) {
        hand->Update();
        limbs.Update();
        wave.Update();
        sync.Update();
        hand->OnAnimatorIK(0);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(Weights(), 2.0f);
}

// ---- AnimationEventActivator under a playing clip ------------------------------------------

TEST(AnimationEventClipTest, ClipEventsSwitchObjectsOnAtTheirTime) {
    // Frames of 0.125 s add up exactly in binary. The clip stands at 0.125 s after the first
    // frame, short of "Open"; the second lands on 0.25 s and must already fire it. A further 0.25
    // s reaches "Close" at 0.5 s.
    engine::Scene scene;
    engine::GameObject& door = scene.CreateObject("Door");
    door.SetActive(false);
    engine::GameObject& model = scene.CreateObject("Model");
    auto& animator = model.AddComponent<animation::Animator>();
    animation::AnimationClip clip;
    clip.name = "Knock";
    clip.length = 1.0f;
    clip.events = {{0.25f, "HandleAnimationEvent", "Open"},
                   {0.5f, "HandleAnimationEvent", "Close"}};
    animator.clips.push_back(clip);
    // Sits on the animator's own object, where the clip's events find HandleAnimationEvent by
    // name.
    auto& activator = model.AddComponent<tovra::AnimationEventActivator>();
    activator.eventPairs.resize(1);
    activator.eventPairs[0].eventName = "Open";
    activator.eventPairs[0].objectToActivate = &door;

    engine::LogCapture log;
    ASSERT_TRUE(animator.Play("Knock"));
    scene.Step(0.125f);
    EXPECT_FALSE(door.ActiveSelf());
    scene.Step(0.125f);
    EXPECT_TRUE(door.ActiveSelf());
    EXPECT_TRUE(log.lines.empty());
    scene.Step(0.25f);
    // The warning for a name without a pair shows that the second event arrived too. Having no
    // second "Open" warning or other text also shows that nothing else was reported.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"No matching event found for: Close"}));
}

}  // namespace
