/*
 * Poses the limb bones from two waves computed from game time. Update turns the clock into a sway
 * and a twist, and the two Animate methods scale these into Euler angles that Pose writes.
 * Rotations are overwritten, not accumulated, so the only state carried from one Update to the
 * next is the flag that limits the warning.
 */
#include "tovra/scene/ZeroGLimbAnimation.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "tovra/platform/engine/Clock.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

namespace {

// Replaces the bone's local rotation outright; an unset bone is passed over.
void Pose(const engine::Ref<engine::Transform>& bone, float x, float y, float z) {
    if (engine::Transform* transform = bone.Get()) {
        transform->SetLocalRotation(engine::maths::Euler(x, y, z));
    }
}

}  // namespace

void ZeroGLimbAnimation::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("animationSpeed", animationSpeed, {"rad/s", "How fast the limbs sway."});
    settings("animationScale", animationScale, {"deg", "How far the limbs sway."});
    settings("leftUpperArm", leftUpperArm, "The bone swayed.");
    settings("rightUpperArm", rightUpperArm, "The bone swayed.");
    settings("leftLowerArm", leftLowerArm, "The bone swayed.");
    settings("rightLowerArm", rightLowerArm, "The bone swayed.");
    settings("leftUpperLeg", leftUpperLeg, "The bone swayed.");
    settings("rightUpperLeg", rightUpperLeg, "The bone swayed.");
    settings("leftLowerLeg", leftLowerLeg, "The bone swayed.");
    settings("rightLowerLeg", rightLowerLeg, "The bone swayed.");
}

void ZeroGLimbAnimation::Update() {
    WarnAboutMissingBonesOnce();
    const float t = GetClock().Time();
    // With the defaults, 1 and 0.2, sway runs between -0.2 and 0.2 and repeats about every 6.28
    // seconds.
    const float sway = animationScale * std::sin(animationSpeed * t);
    // Twice the rate and half the size of sway: at time 0 the defaults give a twist of 0.1 while
    // sway is 0.
    const float twist = animationScale * std::cos(2.0f * animationSpeed * t) * 0.5f;
    AnimateArms(sway);
    AnimateLegs(sway, twist);
}

void ZeroGLimbAnimation::AnimateArms(float sway) {
    // At a sway of 0.2 this gives x 0.6, y 45 and z 1. The right arm negates y and z but shares x,
    // which mirrors the pair.
    Pose(leftUpperArm, 3.0f * sway, 45.0f, 5.0f * sway);
    Pose(rightUpperArm, 3.0f * sway, -45.0f, -5.0f * sway);
    Pose(leftLowerArm, 2.0f * sway, 10.0f, 0.0f);
    Pose(rightLowerArm, 2.0f * sway, -10.0f, 0.0f);
}

void ZeroGLimbAnimation::AnimateLegs(float sway, float twist) {
    // Only twist changes sign between the sides; x is shared, so both legs swing together.
    Pose(leftUpperLeg, 2.0f * sway, 0.0f, twist);
    Pose(rightUpperLeg, 2.0f * sway, 0.0f, -twist);
    Pose(leftLowerLeg, sway, 0.0f, 10.0f);
    Pose(rightLowerLeg, sway, 0.0f, -10.0f);
}

void ZeroGLimbAnimation::WarnAboutMissingBonesOnce() {
    // Set only once something was missing, so a complete set is checked again on each Update and a
    // bone lost later is still reported. After that one warning, further losses stay silent.
    if (warnedMissingBones_) {
        return;
    }
    std::string missing;
    // The lower limbs are left out because they are optional.
    const std::pair<const char*, const engine::Ref<engine::Transform>*> required[] = {
        {"leftUpperArm", &leftUpperArm},
        {"rightUpperArm", &rightUpperArm},
        {"leftUpperLeg", &leftUpperLeg},
        {"rightUpperLeg", &rightUpperLeg},
    };
    for (const auto& [name, bone] : required) {
        if (!*bone) {
            missing += missing.empty() ? name : fmt::format(", {0}", name);
        }
    }
    if (!missing.empty()) {
        warnedMissingBones_ = true;
        engine::Log::Warning(fmt::format("ZeroGLimbAnimation on '{0}': {1} not set; left unposed",
                                         GetScene().PathOf(GetGameObject()), missing));
    }
}

}  // namespace tovra
