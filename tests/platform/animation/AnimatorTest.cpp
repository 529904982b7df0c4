/*
 * Drives an Animator through whole scene steps and checks what comes out: the order of the
 * per-frame hooks, arm IK on a generated mannequin, named bool parameters, clip events and root
 * motion. The tests set goals, clips or parameters first and then call scene.Step, which applies
 * them. Results are read afterwards from transforms, from the list a receiving component fills, or
 * from captured log lines. Two fixtures hold the shared setup; their raw pointers refer to objects
 * of the fixture's own scene and are good only while those objects exist.
 */
#include "tovra/platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"

namespace animation {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Writes each hook it receives into the caller's vector, so that one list shows their order. The
// vector is held by reference and has to outlive the stepping of the scene.
class PassRecorder : public engine::Component {
public:
    explicit PassRecorder(std::vector<std::string>& trace) : trace_(trace) {}
    void Update() override { trace_.push_back("Update"); }
    void OnAnimatorIK(int layer) override { trace_.push_back("IK" + std::to_string(layer)); }

private:
    std::vector<std::string>& trace_;
};

// Offers one operation by name, which is how a clip event finds its target. The argument is copied
// into a string because a string_view does not own its text, and the lambda captures this, so it
// must not be called after the component is gone.
class EventReceiver : public engine::Component {
public:
    void DescribeOperations(engine::OperationVisitor& operations) override {
        operations("HandleAnimationEvent",
                   [this](std::string_view argument) { received.emplace_back(argument); });
    }
    std::vector<std::string> received;
};

TEST(AnimatorIKPass, CallsTheHooksOfItsObjectOncePerFrameAfterUpdate) {
    engine::Scene scene;
    std::vector<std::string> trace;
    std::vector<std::string> elsewhere;
    std::vector<std::string> disabled;
    engine::GameObject& model = scene.CreateObject("Model");
    model.AddComponent<Animator>();
    model.AddComponent<PassRecorder>(trace);
    // A disabled component on the animated object must get neither hook, so its own list has to
    // stay empty.
    model.AddComponent<PassRecorder>(disabled).SetEnabled(false);
    scene.CreateObject("Other").AddComponent<PassRecorder>(elsewhere);
    for (int frame = 0; frame < 3; ++frame) {
        scene.Step(0.02f);
    }
    // Three frames give three pairs. IK0 after Update means a goal set in Update can still take
    // effect in the same frame; the single IK call per frame is for layer 0.
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "IK0", "Update", "IK0", "Update", "IK0"}));
    // This object has no Animator, so it is updated but never asked for IK.
    EXPECT_EQ(elsewhere, (std::vector<std::string>{"Update", "Update", "Update"}));
    EXPECT_TRUE(disabled.empty());
}

class MannequinArm : public ::testing::Test {
protected:
    void SetUp() override {
        // The rest pose scales with the 1.7 passed here, and the expected left-hand position in
        // the first arm test uses the same factor. The rest position and both bone lengths have to
        // be read before the first step, while no goal has moved the arm.
        animator = &MannequinBuilder::Build(scene, 1.7f);
        upper = animator->GetBoneTransform(HumanBodyBones::RightUpperArm);
        lower = animator->GetBoneTransform(HumanBodyBones::RightLowerArm);
        hand = animator->GetBoneTransform(HumanBodyBones::RightHand);
        restHand = hand->Position();
        upperLength = glm::length(lower->Position() - upper->Position());
        lowerLength = glm::length(hand->Position() - lower->Position());
    }

    // Gives the position and the rotation goal the same weight. The arm moves at the next
    // scene.Step, and the goal stays in force over later steps until it is set again.
    void SetRightHandGoal(float weight) {
        animator->SetIKPosition(AvatarIKGoal::RightHand, goalPosition);
        animator->SetIKRotation(AvatarIKGoal::RightHand, goalRotation);
        animator->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
        animator->SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
    }

    engine::Scene scene;
    Animator* animator = nullptr;
    engine::Transform* upper = nullptr;
    engine::Transform* lower = nullptr;
    engine::Transform* hand = nullptr;
    Vector3 restHand{0.0f};
    float upperLength = 0.0f;
    float lowerLength = 0.0f;
    const Vector3 goalPosition{0.3f, 1.1f, 0.3f};
    const Quaternion goalRotation = engine::maths::Euler(20, -30, 45);
};

TEST_F(MannequinArm, RightHandGoalWithFullWeightsPutsTheHandOnTheGoal) {
    SetRightHandGoal(1.0f);
    scene.Step(0.02f);
    EXPECT_LT(glm::length(hand->Position() - goalPosition), 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped before comparing with 1.
    EXPECT_NEAR(std::abs(glm::dot(hand->Rotation(), goalRotation)), 1.0f, 1e-5f);
    // Reaching the goal must turn the two bones and not stretch them, so both lengths are compared
    // with those at rest.
    EXPECT_NEAR(glm::length(lower->Position() - upper->Position()), upperLength, 1e-5f);
    EXPECT_NEAR(glm::length(hand->Position() - lower->Position()), lowerLength, 1e-5f);
    // The elbow drops below the shoulder-hand line rather than rising above it.
    Vector3 shoulderToHand = glm::normalize(goalPosition - upper->Position());
    Vector3 elbow = lower->Position() - upper->Position();
    // Subtracting the part along the shoulder-hand line leaves the elbow's sideways offset, whose
    // y tells up from down. With the line along (1, 0, 0), an elbow at (0.2, -0.1, 0) leaves (0,
    // -0.1, 0), which passes.
    EXPECT_LT((elbow - shoulderToHand * glm::dot(elbow, shoulderToHand)).y, 0.0f);
    // The other hand has no goal and stays in its rest pose.
    Vector3 leftRest = Vector3(-0.44f * 1.7f, 0.81f * 1.7f, 0.0f);
    EXPECT_LT(
        glm::length(animator->GetBoneTransform(HumanBodyBones::LeftHand)->Position() - leftRest),
        1e-4f);
}

TEST_F(MannequinArm, PartialWeightHoldsStillAcrossFramesAndZeroGivesTheArmBack) {
    SetRightHandGoal(0.5f);
    scene.Step(0.02f);
    Vector3 first = hand->Position();
    for (int frame = 0; frame < 5; ++frame) {
        scene.Step(0.02f);
    }
    // The blend has to start from the rest pose in each frame. If it started from the last result,
    // a weight of 0.5 would cover 0.5, then 0.75, then 0.875 of the way to the goal.
    EXPECT_LT(glm::length(hand->Position() - first), 1e-5f) << "partial weight creeps on";
    // At weight 0.5 the hand stands halfway on the straight line from its rest position to the
    // goal.
    EXPECT_LT(glm::length(first - (restHand + (goalPosition - restHand) * 0.5f)), 1e-4f);

    SetRightHandGoal(0.0f);
    scene.Step(0.02f);
    EXPECT_LT(glm::length(hand->Position() - restHand), 1e-5f);
}

TEST_F(MannequinArm, GoalOnALimbTheModelLacksIsSkippedWithOneWarning) {
    engine::LogCapture log;
    // Breaks the chain in the middle. The lower pointer dangles from here on, so nothing below may
    // use it.
    scene.DestroyImmediate(lower->GetGameObject());
    SetRightHandGoal(1.0f);
    scene.Step(0.02f);
    scene.Step(0.02f);
    // Two steps with the same broken chain give one line, so the warning is not repeated per
    // frame.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Animator on 'Mannequin': the RightHand IK goal needs a chain of "
                               "three mapped bones; the goal is skipped"}));
}

TEST(AnimatorParameters, SetAndGetByName) {
    engine::Scene scene;
    Animator& animator = scene.CreateObject("Model").AddComponent<Animator>();
    EXPECT_FALSE(animator.GetBool("isNearObject"));
    animator.SetBool("isNearObject", true);
    animator.SetBool("other", false);
    EXPECT_TRUE(animator.GetBool("isNearObject"));
    // Names are matched by case, and a name that was never set reads as false.
    EXPECT_FALSE(animator.GetBool("IsNearObject"));
    animator.SetBool("isNearObject", false);
    EXPECT_FALSE(animator.GetBool("isNearObject"));
    // Setting a value to false stores it too, which makes two entries. Reading the unknown
    // "IsNearObject" added none.
    EXPECT_EQ(animator.parameters.size(), 2u);
}

class AnimatorEvents : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& model = scene.CreateObject("Model");
        animator = &model.AddComponent<Animator>();
        receiver = &model.AddComponent<EventReceiver>();
        AnimationClip clip;
        clip.name = "Wave";
        clip.length = 1.0f;
        // The later event is added first, so events[0] is the one at 0.5 s and the tests show that
        // firing goes by time, not by position in the list.
        clip.events.emplace_back(0.5f, "HandleAnimationEvent", "bird");
        clip.events.emplace_back(0.0f, "HandleAnimationEvent", "start");
        // The list takes a copy, so the tests change the clip through animator->clips[0].
        animator->clips.push_back(clip);
    }

    void Run(float seconds) {
        // The small margin keeps rounding in the summed t from adding a step. Run(0.4f) takes four
        // steps, at t = 0, 0.1, 0.2 and 0.3, and stops near 0.4.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            scene.Step(0.1f);
        }
    }

    engine::Scene scene;
    Animator* animator = nullptr;
    EventReceiver* receiver = nullptr;
};

TEST_F(AnimatorEvents, PlaybackCrossingAnEventCallsItsOperationOnceWithItsArgument) {
    ASSERT_TRUE(animator->Play("Wave"));
    Run(0.4f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"start"}));
    // Playback reaches 1.4 s in total, past the event at 0.5 s and past the clip's end at 1 s.
    Run(1.0f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"start", "bird"}));
    EXPECT_FALSE(animator->IsPlaying()) << "a clip that does not loop ends";
}

TEST_F(AnimatorEvents, LoopingClipFiresItsEventsOnEveryPass) {
    animator->clips[0].loop = true;
    animator->defaultClip = "Wave";
    Run(2.2f);
    // No Play call is needed with a default clip. In 2.2 s the events fall at 0, 0.5, 1.0, 1.5 and
    // 2.0 s.
    EXPECT_EQ(receiver->received,
              (std::vector<std::string>{"start", "bird", "start", "bird", "start"}));
}

TEST_F(AnimatorEvents, AnEventNamingNoOperationWarnsAndChangesNothing) {
    engine::LogCapture log;
    // Index 0 is the event at 0.5 s, so "start" at 0 s is still delivered.
    animator->clips[0].events[0].functionName = "NoSuchOperation";
    animator->Play("Wave");
    Run(1.0f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"start"}));
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Animation event 'NoSuchOperation' at 0.5 s of clip "
                                        "'Wave' on 'Model' names no operation of a component on "
                                        "that object"}));
    // An unknown clip name makes Play return false and adds a line to the log.
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_EQ(log.lines.back().text, "Animator on 'Model' has no clip named 'Missing'");
}

// Changes the clip list from inside an event call. The sixteen additions can make the vector
// reallocate, so a reference to the playing clip kept across the call would dangle.
class ClipSwitcher : public engine::Component {
public:
    void DescribeOperations(engine::OperationVisitor& operations) override {
        operations("SwitchClip", [this](std::string_view argument) {
            Animator& animator = *GetGameObject().GetComponent<Animator>();
            for (int i = 0; i < 16; ++i) {
                animator.clips.emplace_back();  // moves the clip being played
            }
            // The name goes on before Play, which looks the clip up by name.
            animator.clips.back().name = std::string(argument);
            animator.Play(argument);
        });
    }
};

TEST_F(AnimatorEvents, AnOperationThatEditsClipsAndPlaysAnotherEndsTheOldClipsEvents) {
    animator->GetGameObject().AddComponent<ClipSwitcher>();
    animator->clips[0].events.emplace_back(0.2f, "SwitchClip", "Other");
    animator->clips[0].events.emplace_back(0.25f, "HandleAnimationEvent", "late");
    animator->Play("Wave");
    // One step of 0.3 s crosses the events at 0, 0.2 and 0.25 s. The one at 0.2 s switches clips,
    // so "late" at 0.25 s must be dropped.
    scene.Step(0.3f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"start"}));
    ASSERT_NE(animator->CurrentClip(), nullptr);
    EXPECT_EQ(animator->CurrentClip()->name, "Other");
}

TEST_F(AnimatorEvents, RootMotionDeltaFollowsTheClipInWorldSpace) {
    scene.Step(0.1f);
    EXPECT_EQ(animator->DeltaPosition(), Vector3(0.0f)) << "nothing plays";
    animator->Play("Wave");
    scene.Step(0.1f);
    EXPECT_EQ(animator->DeltaPosition(), Vector3(0.0f)) << "no root motion in the clip";

    animator->clips[0].rootMotion = Vector3(0, 0, 2);
    animator->clips[0].loop = true;
    // A yaw of 90 degrees turns the clip's +z motion into world +x.
    animator->GetTransform().SetLocalRotation(engine::maths::Euler(0, 90, 0));
    animator->applyRootMotion = true;
    scene.Step(0.1f);
    // The clip moves 2 units in its 1 s, so a step of 0.1 s gives 0.2. The object started at the
    // origin, so with applyRootMotion set its position equals the delta.
    EXPECT_LT(glm::length(animator->DeltaPosition() - Vector3(0.2f, 0, 0)), 1e-5f);
    EXPECT_LT(glm::length(animator->GetTransform().Position() - Vector3(0.2f, 0, 0)), 1e-5f);
}

}  // namespace
}  // namespace animation
