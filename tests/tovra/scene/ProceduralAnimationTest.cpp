/*
 * Runs the two limb animations inside a small scene and compares bone rotations with values worked
 * out by hand. The shared fixture owns the scene, a model object and the last reached game time; a
 * test assigns bones, advances the clock with RunTo and then compares poses. Expected angles are
 * closed formulas of game time, so a case can jump straight to its moment. Further tests cover
 * bones left unset, the log lines these cause, and a clock that is stopped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/scene/DetailedWaveAnimation.h"
#include "tovra/scene/ZeroGLimbAnimation.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using tovra::DetailedWaveAnimation;
using tovra::ZeroGLimbAnimation;

// As a time this puts sin(t) at its peak, so sway and arm swing reach their full amplitude there.
constexpr float kHalfPi = 1.5707964f;

// Angle in degrees between the bone's local rotation and the Euler rotation (x, y, z); read
// from the vector part of the difference, which stays precise for small angles.
double AngleToEuler(const engine::Transform& bone, Vector3 euler) {
    // The difference is the identity when both rotations agree. Its vector part has length
    // sin(angle / 2), and because only the length is used, q and -q, which are the same rotation,
    // give the same answer.
    const Quaternion difference = glm::inverse(engine::maths::Euler(euler)) * bone.LocalRotation();
    const double sine =
        std::sqrt(double(difference.x) * difference.x + double(difference.y) * difference.y +
                  double(difference.z) * difference.z);
    // Rounding can push the length just over 1, where asin would return NaN, hence the clamp. The
    // 1e-3 degree tolerance is a half angle of about 8.7e-6 radians, whose cosine differs from 1
    // by some 4e-11; a float w could not show that.
    return 2.0 * std::asin(std::min(1.0, sine)) * 57.29577951308232;
}

// Reads a variable called time from the scope it is used in, which the fixture member supplies.
// The bone argument is dereferenced, so it must not be null.
#define EXPECT_POSE(bone, x, y, z) \
    EXPECT_LT(AngleToEuler(*(bone), Vector3(x, y, z)), 1e-3) << #bone << " at t = " << time

// Members initialise in declaration order, so scene has to stay above model, whose initialiser
// creates an object in it.
class LimbAnimationTest : public ::testing::Test {
protected:
    // Each bone is a direct child of the model, so no limb inherits another's rotation; the tests
    // compare local rotations only. The scene owns the object.
    engine::Transform* Bone(const char* name) {
        return &scene.CreateObject(name, &model->GetTransform()).GetTransform();
    }

    // Runs frames until game time reaches t (the first frame may be long: poses depend only
    // on the time, not on the frames before).
    void RunTo(float t) {
        // Raising the limit keeps a single long step from being cut short, which would leave the
        // clock before t.
        scene.GetClock().SetMaximumDeltaTime(100.0f);
        // Steps by the remaining difference, so t is absolute and successive calls must not go
        // backwards: RunTo(1.0f) then RunTo(1.5f) steps 1.0 and 0.5. RunTo(0.0f) still runs one
        // frame, of zero length.
        scene.Step(t - scene.GetClock().Time());
        time = scene.GetClock().Time();
    }

    engine::Scene scene;
    engine::GameObject* model = &scene.CreateObject("Model");
    float time = 0.0f;
};

// The two oscillating factors expected at time t; the test multiplies them out per bone.
struct ZeroGCase {
    float t;
    float sway;
    float twist;
};

class ZeroGLimbAnimationTest : public LimbAnimationTest,
                               public ::testing::WithParamInterface<ZeroGCase> {};

TEST_P(ZeroGLimbAnimationTest, PosesEveryLimbFromTheGameTime) {
    auto& limbs = model->AddComponent<ZeroGLimbAnimation>();
    limbs.leftUpperArm = Bone("LeftUpperArm");
    limbs.rightUpperArm = Bone("RightUpperArm");
    limbs.leftLowerArm = Bone("LeftLowerArm");
    limbs.rightLowerArm = Bone("RightLowerArm");
    limbs.leftUpperLeg = Bone("LeftUpperLeg");
    limbs.rightUpperLeg = Bone("RightUpperLeg");
    limbs.leftLowerLeg = Bone("LeftLowerLeg");
    limbs.rightLowerLeg = Bone("RightLowerLeg");
    const auto [t, s, w] = GetParam();
    RunTo(t);

    // Left and right share the x swing and mirror y and z. At t = pi/2, with sway 0.2 and twist
    // -0.1, the left upper arm is at (0.6, 45, 1), the right at (0.6, -45, -1), and the left upper
    // leg at (0.4, 0, -0.1).
    EXPECT_POSE(limbs.leftUpperArm, 3 * s, 45, 5 * s);
    EXPECT_POSE(limbs.rightUpperArm, 3 * s, -45, -5 * s);
    EXPECT_POSE(limbs.leftLowerArm, 2 * s, 10, 0);
    EXPECT_POSE(limbs.rightLowerArm, 2 * s, -10, 0);
    EXPECT_POSE(limbs.leftUpperLeg, 2 * s, 0, w);
    EXPECT_POSE(limbs.rightUpperLeg, 2 * s, 0, -w);
    EXPECT_POSE(limbs.leftLowerLeg, s, 0, 10);
    EXPECT_POSE(limbs.rightLowerLeg, s, 0, -10);
}

// sway = 0.2 sin(t), twist = 0.1 cos(2t), by hand.
INSTANTIATE_TEST_SUITE_P(Defaults, ZeroGLimbAnimationTest,
                         ::testing::Values(ZeroGCase{0.0f, 0.0f, 0.1f},
                                           ZeroGCase{kHalfPi, 0.2f, -0.1f},
                                           ZeroGCase{1.0f, 0.16829420f, -0.04161468f}));

TEST_F(LimbAnimationTest, ZeroGWithoutOptionalBonesPosesTheUpperLimbsOnly) {
    auto& limbs = model->AddComponent<ZeroGLimbAnimation>();
    // The scale multiplies sway fully and twist by half, and twist runs at double the rate: at t =
    // pi/4 with speed 2 the sway phase is pi/2 and the twist phase pi.
    limbs.animationScale = 1.0f;
    limbs.animationSpeed = 2.0f;
    limbs.leftUpperArm = Bone("LeftUpperArm");
    limbs.rightUpperArm = Bone("RightUpperArm");
    limbs.leftUpperLeg = Bone("LeftUpperLeg");
    limbs.rightUpperLeg = Bone("RightUpperLeg");
    engine::Transform* lowerArm = Bone("LeftLowerArm");  // present in the model, not assigned
    // A pose that the animation would not produce, so a write to the unassigned bone would show up
    // below.
    lowerArm->SetLocalRotation(engine::maths::Euler(1, 2, 3));

    engine::LogCapture log;
    RunTo(kHalfPi / 2.0f);  // sway = sin(pi/2) = 1, twist = 0.5 cos(pi) = -0.5
    EXPECT_POSE(limbs.leftUpperArm, 3, 45, 5);
    EXPECT_POSE(limbs.rightUpperLeg, 2, 0, 0.5f);
    EXPECT_POSE(lowerArm, 1, 2, 3);
    EXPECT_TRUE(log.lines.empty()) << "optional bones left out are no fault";
}

TEST_F(LimbAnimationTest, UnsetRequiredBonesAreSkippedAndReportedOnce) {
    auto& limbs = model->AddComponent<ZeroGLimbAnimation>();
    limbs.rightUpperArm = Bone("RightUpperArm");
    limbs.rightUpperLeg = Bone("RightUpperLeg");
    auto& wave = model->AddComponent<DetailedWaveAnimation>();
    wave.forearmBone = Bone("Forearm");
    // The null entry sits at index 1, and the report has to name that index while the other bones
    // are still posed.
    wave.fingerBones = {Bone("Index"), nullptr};

    // The capture spans both runs, so a report repeated on the second frame would add a line and
    // fail the comparison.
    engine::LogCapture log;
    RunTo(1.0f);
    RunTo(1.5f);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "ZeroGLimbAnimation on 'Model': leftUpperArm, leftUpperLeg not set; left "
                  "unposed",
                  "DetailedWaveAnimation on 'Model': upperArmBone, handBone, fingerBones[1] not "
                  "set; left unposed"}));
    EXPECT_POSE(limbs.rightUpperArm, 3 * 0.2f * std::sin(time), -45, -5 * 0.2f * std::sin(time));
    EXPECT_POSE(wave.forearmBone, 10 * std::sin(time), 0, 0);
}

struct WaveCase {
    float t;
    float arm;
    float finger;
};

class DetailedWaveAnimationTest : public LimbAnimationTest,
                                  public ::testing::WithParamInterface<WaveCase> {};

TEST_P(DetailedWaveAnimationTest, SwingsTheArmAndCurlsTheFingers) {
    auto& wave = model->AddComponent<DetailedWaveAnimation>();
    wave.upperArmBone = Bone("UpperArm");
    wave.forearmBone = Bone("Forearm");
    wave.handBone = Bone("Hand");
    wave.fingerBones = {Bone("Index"), Bone("Thumb")};
    const auto [t, arm, finger] = GetParam();
    RunTo(t);

    // The forearm takes the full swing, the upper arm and hand half of it: at t = pi/2 that is 10,
    // 5 and 5 degrees, the hand also keeping its fixed -90 about y. Both fingers get the same
    // curl, with no offset between them.
    EXPECT_POSE(wave.upperArmBone, arm * 0.5f, 0, 0);
    EXPECT_POSE(wave.forearmBone, arm, 0, 0);
    EXPECT_POSE(wave.handBone, arm * 0.5f, -90, 0);
    EXPECT_POSE(wave.fingerBones[0], finger, 0, 0);
    EXPECT_POSE(wave.fingerBones[1], finger, 0, 0);
}

// arm = 10 sin(t), finger = 30 sin(2 (t + 0.3)), by hand.
INSTANTIATE_TEST_SUITE_P(Defaults, DetailedWaveAnimationTest,
                         ::testing::Values(WaveCase{0.0f, 0.0f, 16.939274f},
                                           WaveCase{kHalfPi, 10.0f, -16.939274f},
                                           WaveCase{1.0f, 8.4147098f, 15.465041f}));

TEST_F(LimbAnimationTest, StandStillWhenGameTimeStops) {
    auto& limbs = model->AddComponent<ZeroGLimbAnimation>();
    limbs.leftUpperArm = Bone("LeftUpperArm");
    limbs.rightUpperArm = Bone("RightUpperArm");
    limbs.leftUpperLeg = Bone("LeftUpperLeg");
    limbs.rightUpperLeg = Bone("RightUpperLeg");
    auto& wave = model->AddComponent<DetailedWaveAnimation>();
    wave.upperArmBone = Bone("UpperArm");
    wave.forearmBone = Bone("Forearm");
    wave.handBone = Bone("Hand");
    RunTo(1.0f);

    scene.GetClock().SetTimeScale(0.0f);
    // Clearing two bones shows that posing goes on while the clock stands: they must return to the
    // pose for t = 1, which a component that merely stopped writing would not do.
    limbs.leftUpperArm->SetLocalRotation(engine::maths::Identity());
    wave.forearmBone->SetLocalRotation(engine::maths::Identity());
    for (int frame = 0; frame < 5; ++frame) {
        scene.Step(0.1f);
    }
    // Exact equality is meant, since steps scaled by zero add nothing to the clock.
    EXPECT_EQ(scene.GetClock().Time(), time);
    // 3 * 0.2 * sin(1) = 0.50488 and 5 * 0.2 * sin(1) = 0.84147; the forearm is 10 * sin(1).
    EXPECT_POSE(limbs.leftUpperArm, 0.50488259f, 45, 0.84147098f);
    EXPECT_POSE(wave.forearmBone, 8.4147098f, 0, 0);
}

}  // namespace
