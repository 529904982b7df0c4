#pragma once
// The animator of a humanoid model: its avatar (bone lookup), named bool parameters, clip
// playback with named events and root motion, and the IK pass. Once per frame, in the animation
// pass, it advances the playing clip (calling the operations its events name), calls
// OnAnimatorIK(layer) on the other components of its object, then pulls each hand and foot that
// has a goal weight toward its goal. Rig builders run after it (higher execution order). A goal
// without weight gives its bones back the pose they had before the pass drove them; when a rig
// builder on the same object follows, that happens during the rig instead (see
// LeavesIdleGoalsToRig), so that the bones are still as the last frame left them until the rig
// runs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/animation/AnimationClip.h"
#include "tovra/platform/animation/AnimatorParameter.h"
#include "tovra/platform/animation/Avatar.h"
#include "tovra/platform/animation/AvatarIKGoal.h"
#include "tovra/platform/animation/PoseStream.h"
#include "tovra/platform/animation/TwoBoneIKSolver.h"
#include "tovra/platform/engine/Component.h"

namespace animation {

class Animator : public engine::Component {
public:
    static constexpr int kExecutionOrder = 1000;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // The bone's transform, or nullptr when the avatar does not map it.
    engine::Transform* GetBoneTransform(HumanBodyBones bone) const { return avatar.GetBone(bone); }
    Avatar& GetAvatar() { return avatar; }

    // Setting a parameter that does not exist yet adds it; an unknown one reads false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Goals persist until changed; weights are clamped to [0, 1]; position and rotation are in
    // world space.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, engine::Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, engine::Quaternion rotation);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    engine::Vector3 GetIKPosition(AvatarIKGoal goal) const;
    engine::Quaternion GetIKRotation(AvatarIKGoal goal) const;

    // Plays the named clip from its start; false (and a warning) when there is no such clip.
    // Events fire on the components of this object that are enabled, in component order.
    bool Play(std::string_view clipName);
    void Stop();
    const AnimationClip* CurrentClip() const;
    float PlaybackTime() const { return playbackTime_; }
    bool IsPlaying() const { return CurrentClip() != nullptr && playing_; }

    // World-space displacement of the root that this frame's playback carried; zero when the
    // playing clip has no root motion (or nothing plays).
    engine::Vector3 DeltaPosition() const { return deltaPosition_; }

    void Start() override;
    void AnimationUpdate() override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeState(engine::SettingsVisitor& state) override;

    // One frame of the animator's work, also callable without a scene step (benchmarks).
    void Evaluate(float deltaTime);

    // For the rig builder on this animator's object, which runs after it in the animation pass
    // (see LeavesIdleGoalsToRig): it calls SettleIdleGoals once it has run its rig.
    void FollowWithRig(engine::Component& rigBuilder);
    void SettleIdleGoals();

    Avatar avatar;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::string defaultClip;       // played from the start when non-empty
    float speed = 1.0f;            // playback speed factor; below 0 counts as 0
    bool applyRootMotion = false;  // moves this object by the root motion itself

private:
    struct Goal {
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation{1, 0, 0, 0};
    };

    void SortEvents(const AnimationClip& clip);
    void AdvancePlayback(float deltaTime);
    void FireEvents(float from, float to, bool includeFrom);
    void DispatchEvent(float time);
    void RunIKPass();
    bool LeavesIdleGoalsToRig() const;
    void SolveGoal(int goalIndex, PoseStream& stream);
    bool GoalChain(int goalIndex, engine::Transform* bones[3]);
    PoseStream& Stream();

    std::array<Goal, kAvatarIKGoalCount> goals_;
    // Each goal's root, mid and tip in the pose stream.
    std::array<std::array<PoseStream::Slot, 3>, kAvatarIKGoalCount> poseSlots_;
    std::array<TwoBoneIKSolver::ChainCheck, kAvatarIKGoalCount> chainChecks_;
    PoseStream* stream_ = nullptr;  // the scene's, which outlives its components
    int currentClip_ = -1;
    float playbackTime_ = 0.0f;
    bool playing_ = false;
    bool justStarted_ = false;
    unsigned playGeneration_ = 0;  // changes with every Play and Stop
    std::vector<int> eventOrder_;
    std::string eventName_;
    std::string eventArgument_;
    engine::Vector3 deltaPosition_{0.0f};
    unsigned missingLimbWarned_ = 0;
    // The rig builder that follows this animator, the IK passes run and the last one whose idle
    // goals the rig builder settled, and the idle goals of this pass left to it.
    engine::Ref<engine::Component> followingRig_;
    std::uint64_t passes_ = 0;
    std::uint64_t settledPass_ = ~std::uint64_t(0);
    bool idleToRig_ = false;
    unsigned idleLeft_ = 0;
};

}  // namespace animation
