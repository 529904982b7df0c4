#include "tovra/platform/animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "tovra/platform/animation/PoseStream.h"
#include "tovra/platform/animation/TwoBoneIKSolver.h"
#include "tovra/platform/engine/Clock.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {

namespace {

struct Limb {
    HumanBodyBones root, mid, tip;
    // Where the mid joint bends, in the model's space: elbows down and back, knees forward.
    engine::Vector3 bend;
    const char* name;
};

// Indexed by AvatarIKGoal.
const Limb kLimbs[kAvatarIKGoalCount] = {
    {HumanBodyBones::LeftUpperLeg,
     HumanBodyBones::LeftLowerLeg,
     HumanBodyBones::LeftFoot,
     {0, 0, 1},
     "LeftFoot"},
    {HumanBodyBones::RightUpperLeg,
     HumanBodyBones::RightLowerLeg,
     HumanBodyBones::RightFoot,
     {0, 0, 1},
     "RightFoot"},
    {HumanBodyBones::LeftUpperArm,
     HumanBodyBones::LeftLowerArm,
     HumanBodyBones::LeftHand,
     {0, -1, -1},
     "LeftHand"},
    {HumanBodyBones::RightUpperArm,
     HumanBodyBones::RightLowerArm,
     HumanBodyBones::RightHand,
     {0, -1, -1},
     "RightHand"},
};

int GoalIndex(AvatarIKGoal goal) {
    return std::clamp(static_cast<int>(goal), 0, kAvatarIKGoalCount - 1);
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    for (AnimatorParameter& parameter : parameters) {
        if (parameter.name == name) {
            parameter.value = value;
            return;
        }
    }
    parameters.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    for (const AnimatorParameter& parameter : parameters) {
        if (parameter.name == name) {
            return parameter.value;
        }
    }
    return false;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].positionWeight = engine::maths::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].rotationWeight = engine::maths::Clamp01(weight);
}

void Animator::SetIKPosition(AvatarIKGoal goal, engine::Vector3 position) {
    goals_[GoalIndex(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, engine::Quaternion rotation) {
    goals_[GoalIndex(goal)].rotation = rotation;
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].positionWeight;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].rotationWeight;
}

engine::Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].position;
}

engine::Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].rotation;
}

bool Animator::Play(std::string_view clipName) {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != clipName) {
            continue;
        }
        currentClip_ = static_cast<int>(i);
        playbackTime_ = 0.0f;
        playing_ = true;
        justStarted_ = true;
        ++playGeneration_;
        SortEvents(clips[i]);
        return true;
    }
    engine::Log::Warning(fmt::format("Animator on '{0}' has no clip named '{1}'",
                                     GetScene().PathOf(GetGameObject()), clipName));
    return false;
}

void Animator::SortEvents(const AnimationClip& clip) {
    const std::vector<AnimationEvent>& events = clip.events;
    eventOrder_.resize(events.size());
    for (std::size_t e = 0; e < events.size(); ++e) {
        eventOrder_[e] = static_cast<int>(e);
    }
    std::stable_sort(eventOrder_.begin(), eventOrder_.end(), [&events](int x, int y) {
        return events[static_cast<std::size_t>(x)].time < events[static_cast<std::size_t>(y)].time;
    });
}

void Animator::Stop() {
    ++playGeneration_;
    playing_ = false;
    currentClip_ = -1;
    playbackTime_ = 0.0f;
}

const AnimationClip* Animator::CurrentClip() const {
    if (currentClip_ < 0 || static_cast<std::size_t>(currentClip_) >= clips.size()) {
        return nullptr;
    }
    return &clips[static_cast<std::size_t>(currentClip_)];
}

void Animator::Start() {
    if (!defaultClip.empty() && CurrentClip() == nullptr) {
        Play(defaultClip);
    }
}

void Animator::AnimationUpdate() {
    Evaluate(GetClock().DeltaTime());
}

void Animator::Evaluate(float deltaTime) {
    AdvancePlayback(deltaTime);
    RunIKPass();
}

void Animator::AdvancePlayback(float deltaTime) {
    deltaPosition_ = engine::Vector3(0.0f);
    const AnimationClip* clip = CurrentClip();
    if (clip == nullptr || !playing_) {
        return;
    }
    // The clip list may have been edited since Play; keep the event order in step with it.
    if (eventOrder_.size() != clip->events.size()) {
        SortEvents(*clip);
    }
    const unsigned generation = playGeneration_;
    const float length = clip->length;
    const engine::Vector3 rootMotion = clip->rootMotion;
    const bool loop = clip->loop;
    float advance = std::max(0.0f, deltaTime * speed);
    if (length <= 1e-4f) {
        // A clip without duration: its events fire once, when it starts.
        if (justStarted_) {
            justStarted_ = false;
            FireEvents(0.0f, 0.0f, true);
        }
        if (generation == playGeneration_) {
            playing_ = false;
        }
        return;
    }

    float from = playbackTime_;
    float to = from + advance;
    bool includeFrom = justStarted_;
    justStarted_ = false;
    float played = 0.0f;
    if (!loop) {
        to = std::min(to, length);
        played = std::max(0.0f, to - from);
        playbackTime_ = to;
        FireEvents(from, to, includeFrom);
        if (to >= length && generation == playGeneration_) {
            playing_ = false;
        }
    } else {
        played = advance;
        // Each pass through the end fires the events of the rest of the clip, then those from
        // its start; a very long frame is cut short after a bounded number of loops.
        for (int loops = 0;; ++loops) {
            float end = std::min(to, length);
            FireEvents(from, end, includeFrom);
            if (generation != playGeneration_ || to < length) {
                break;
            }
            to -= length;
            from = 0.0f;
            includeFrom = true;
            if (loops >= 64) {
                to = std::fmod(to, length);
            }
        }
        if (generation == playGeneration_) {
            playbackTime_ = to;
        }
    }
    if (rootMotion != engine::Vector3(0.0f) && played > 0.0f) {
        deltaPosition_ = GetTransform().TransformDirection(rootMotion * (played / length));
        if (applyRootMotion) {
            GetTransform().SetPosition(GetTransform().Position() + deltaPosition_);
        }
    }
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
    // An operation called by an event may play or stop a clip, or edit the clip list; so the
    // clip is looked up again for every event and firing stops once another clip plays.
    const unsigned generation = playGeneration_;
    for (std::size_t i = 0; i < eventOrder_.size(); ++i) {
        const AnimationClip* clip = CurrentClip();
        if (generation != playGeneration_ || clip == nullptr) {
            return;
        }
        std::size_t index = static_cast<std::size_t>(eventOrder_[i]);
        if (index >= clip->events.size()) {
            continue;
        }
        const AnimationEvent& event = clip->events[index];
        bool after = includeFrom ? event.time >= from : event.time > from;
        if (after && event.time <= to) {
            // Kept in the animator's own buffers while the operations run.
            eventName_.assign(event.functionName);
            eventArgument_.assign(event.stringParameter);
            DispatchEvent(event.time);
        }
    }
}

void Animator::DispatchEvent(float time) {
    engine::GameObject& object = GetGameObject();
    int receivers = 0;
    // By index: an operation may add components to the object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        engine::Component* component = object.Components()[i].get();
        if (component == nullptr || component->IsDestroyed() || !component->Enabled()) {
            continue;
        }
        if (component->InvokeOperation(eventName_, eventArgument_)) {
            ++receivers;
        }
    }
    if (receivers == 0) {
        const AnimationClip* clip = CurrentClip();
        std::string_view clipName = clip != nullptr ? std::string_view(clip->name) : "";
        engine::Log::Warning(fmt::format(
            "Animation event '{0}' at {1} s of clip '{2}' on '{3}' names no operation of a "
            "component on that object",
            eventName_, time, clipName, GetScene().PathOf(object)));
    }
}

// An idle goal only gives its bones back the pose they had before the animation pass drove
// them. When the rig builder on this object runs after the animator, as it did last pass, that
// is left to it: its constraints take the pose back as the first writers of the frame, and
// write each bone they solve once; the bones they leave alone are given back after the rig,
// by SettleIdleGoals. Last pass's settling shows the rig builder is still run.
bool Animator::LeavesIdleGoalsToRig() const {
    const engine::Component* rig = followingRig_.Get();
    return rig != nullptr && rig->IsActiveAndEnabled() && settledPass_ == passes_;
}

void Animator::FollowWithRig(engine::Component& rigBuilder) {
    if (followingRig_.Get() != &rigBuilder) {
        followingRig_.Reset(&rigBuilder);
    }
}

void Animator::SettleIdleGoals() {
    settledPass_ = passes_;
    if (idleLeft_ == 0) {
        return;
    }
    PoseStream& stream = Stream();
    for (int goalIndex = 0; goalIndex < kAvatarIKGoalCount; ++goalIndex) {
        if ((idleLeft_ & (1u << goalIndex)) == 0) {
            continue;
        }
        // A bone a constraint began has been ended by it after its last write: the idle goal
        // has nothing to record for it. A rig begins all three of a limb it drives, every
        // frame, and then the chain need not be checked either.
        const Limb& limb = kLimbs[goalIndex];
        engine::Transform* bones[3] = {avatar.GetBone(limb.root), avatar.GetBone(limb.mid),
                                       avatar.GetBone(limb.tip)};
        PoseStream::Slot* slots = poseSlots_[static_cast<std::size_t>(goalIndex)].data();
        auto begun = [&](int i) {
            return bones[i] != nullptr && stream.BegunThisFrame(*bones[i], slots[i]);
        };
        if ((begun(0) && begun(1) && begun(2)) || !GoalChain(goalIndex, bones)) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            if (!stream.BegunThisFrame(*bones[i], slots[i])) {
                stream.Begin(*bones[i], &slots[i]);
            }
        }
    }
    idleLeft_ = 0;
}

bool Animator::GoalChain(int goalIndex, engine::Transform* bones[3]) {
    const Limb& limb = kLimbs[goalIndex];
    bones[0] = avatar.GetBone(limb.root);
    bones[1] = avatar.GetBone(limb.mid);
    bones[2] = avatar.GetBone(limb.tip);
    return TwoBoneIKSolver::IsChain(bones[0], bones[1], bones[2], GetScene().HierarchyVersion(),
                                    chainChecks_[static_cast<std::size_t>(goalIndex)]);
}

PoseStream& Animator::Stream() {
    if (stream_ == nullptr) {
        stream_ = &GetScene().System<PoseStream>();
    }
    return *stream_;
}

void Animator::RunIKPass() {
    idleToRig_ = LeavesIdleGoalsToRig();
    ++passes_;
    idleLeft_ = 0;
    engine::GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        engine::Component* component = object.Components()[i].get();
        if (component != this && component != nullptr && !component->IsDestroyed() &&
            component->IsActiveAndEnabled()) {
            component->OnAnimatorIK(0);
        }
    }
    PoseStream& stream = Stream();
    for (int goal = 0; goal < kAvatarIKGoalCount; ++goal) {
        SolveGoal(goal, stream);
    }
}

void Animator::SolveGoal(int goalIndex, PoseStream& stream) {
    Goal& goal = goals_[static_cast<std::size_t>(goalIndex)];
    const Limb& limb = kLimbs[goalIndex];
    bool active = goal.positionWeight > 0.0f || goal.rotationWeight > 0.0f;
    if (!active && idleToRig_) {
        idleLeft_ |= 1u << goalIndex;
        return;
    }
    engine::Transform* bones[3];
    if (!GoalChain(goalIndex, bones)) {
        unsigned bit = 1u << goalIndex;
        if (active && (missingLimbWarned_ & bit) == 0) {
            missingLimbWarned_ |= bit;
            engine::Log::Warning(
                fmt::format("Animator on '{0}': the {1} IK goal needs a chain of three mapped "
                            "bones; the goal is skipped",
                            GetScene().PathOf(GetGameObject()), limb.name));
        }
        return;
    }
    PoseStream::Slot* slots = poseSlots_[static_cast<std::size_t>(goalIndex)].data();
    bool began[3];
    for (int i = 0; i < 3; ++i) {
        began[i] = stream.Begin(*bones[i], &slots[i]);
    }
    if (active) {
        TwoBoneIKGoal solve;
        solve.targetPosition = goal.position;
        solve.targetRotation = goal.rotation;
        solve.positionWeight = goal.positionWeight;
        solve.rotationWeight = goal.rotationWeight;
        solve.hasHint = true;
        solve.hint = bones[0]->Position() + GetTransform().TransformDirection(limb.bend);
        solve.hintWeight = 1.0f;
        TwoBoneIKSolver::Solve(*bones[0], *bones[1], *bones[2], solve);
    }
    for (int i = 0; i < 3; ++i) {
        // An idle goal leaves the bones it began as they are: nothing to record for them.
        if (active || !began[i]) {
            stream.End(*bones[i], &slots[i]);
        }
    }
}

void Animator::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("avatar", avatar);
    settings("parameters", parameters);
    settings("clips", clips);
    settings("defaultClip", defaultClip);
    settings("speed", speed);
    settings("applyRootMotion", applyRootMotion);
}

void Animator::DescribeState(engine::SettingsVisitor& state) {
    const AnimationClip* clip = CurrentClip();
    state.Report("clip", clip != nullptr ? clip->name : std::string(), "The clip playing.");
    state.Report("playing", IsPlaying(), "Whether it plays.");
    state.Report("playbackTime", playbackTime_, {"s", "Where in the clip it is."});
}

}  // namespace animation
