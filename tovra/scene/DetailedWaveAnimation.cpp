/*
 * Derives two sine angles from the clock's time and writes them as local rotations to the arm,
 * hand and finger bones. No angle is carried over between frames, so the pose follows from the
 * time and the settings alone. Bones that are not set are skipped while the others still move, and
 * are listed in a single warning.
 */
#include "tovra/scene/DetailedWaveAnimation.h"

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

// Replaces the bone's whole local rotation rather than adding to it, so a rest rotation on the
// bone is lost.
void Pose(const engine::Ref<engine::Transform>& bone, float x, float y, float z) {
    if (engine::Transform* transform = bone.Get()) {
        transform->SetLocalRotation(engine::maths::Euler(x, y, z));
    }
}

}  // namespace

void DetailedWaveAnimation::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("upperArmBone", upperArmBone, "The upper arm that waves.");
    settings("forearmBone", forearmBone, "The forearm.");
    settings("handBone", handBone, "The hand.");
    settings("fingerBones", fingerBones, "Finger bones that curl as the hand waves.");
    settings("speed", speed, {"rad/s", "How fast the arm waves."});
    settings("maxArmRotation", maxArmRotation, {"deg", "How far the arm swings."});
    settings("maxFingerRotation", maxFingerRotation, {"deg", "How far the fingers curl."});
}

void DetailedWaveAnimation::Update() {
    WarnAboutMissingBonesOnce();
    const float t = GetClock().Time();
    const float arm = maxArmRotation * std::sin(t * speed);
    // The 0.3 is added before scaling, so the phase lead is 0.6 * speed radians. With speed 1 and
    // a maximum of 30, the angle at time 0 is 30 * sin(0.6), about 17 degrees.
    const float finger = maxFingerRotation * std::sin((t + 0.3f) * speed * 2.0f);
    // The forearm takes the full angle, the upper arm and hand half of it: a maximum of 10 gives
    // 10, 5 and 5 degrees at the peak.
    Pose(upperArmBone, arm * 0.5f, 0.0f, 0.0f);
    Pose(forearmBone, arm, 0.0f, 0.0f);
    Pose(handBone, arm * 0.5f, -90.0f, 0.0f);
    for (const engine::Ref<engine::Transform>& bone : fingerBones) {
        Pose(bone, finger, 0.0f, 0.0f);
    }
}

void DetailedWaveAnimation::WarnAboutMissingBonesOnce() {
    // The flag is set only once something is missing, so a bone that is cleared later is still
    // noticed.
    if (warnedMissingBones_) {
        return;
    }
    std::string missing;
    auto note = [&missing](const std::string& name) {
        missing += missing.empty() ? name : ", " + name;
    };
    if (!upperArmBone) {
        note("upperArmBone");
    }
    if (!forearmBone) {
        note("forearmBone");
    }
    if (!handBone) {
        note("handBone");
    }
    for (std::size_t i = 0; i < fingerBones.size(); ++i) {
        if (!fingerBones[i]) {
            note(fmt::format("fingerBones[{0}]", i));
        }
    }
    if (!missing.empty()) {
        warnedMissingBones_ = true;
        engine::Log::Warning(
            fmt::format("DetailedWaveAnimation on '{0}': {1} not set; left unposed",
                        GetScene().PathOf(GetGameObject()), missing));
    }
}

}  // namespace tovra
