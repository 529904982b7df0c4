// The player rig wearing imported avatars: the rig generation, calibration and IK work on them
// as on the mannequin, whatever form, pose and units the file has.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "scenes/TestAvatarBuilder.h"
#include "tests/tovra/locomotion/MovementFixture.h"
#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/TovraAvatar.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/characters/UnitMotion.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace {

using animation::HumanBodyBones;
using engine::Vector3;

// One test avatar of each form and pose the player can wear without a bone map file.
constexpr const char* kEveryFormAndPose[] = {"tovra-avatar.glb", "tovra-avatar-a-pose.glb",
                                             "tovra-avatar.gltf", "tovra-avatar.vrm",
                                             "tovra-avatar-vrm0.vrm"};

// The folder is a macro the build has to define as a string literal. Nothing here checks that the
// file exists; a bad name shows up as the avatar's error.
std::string AvatarPath(const std::string& file) {
    return std::string(TOVRA_TEST_AVATAR_DIR) + "/" + file;
}

class AvatarRigTest : public testing::Test {
protected:
    // The default step is the same 1/90 s that the walking test sets as its fixed delta time;
    // change the two together.
    void Frames(int count, float delta = 1.0f / 90.0f) {
        for (int i = 0; i < count; ++i) {
            scene.Step(delta);
        }
    }

    // Declared before the scene, so it is constructed first and destroyed last, and is still there
    // for anything logged while the scene is torn down.
    engine::LogCapture log;
    engine::Scene scene;
};

TEST_F(AvatarRigTest, AMovedControllerPutsTheAvatarsHandOnItsTargetInEveryFormAndPose) {
    for (const char* file : kEveryFormAndPose) {
        SCOPED_TRACE(file);
        // A scene for each file keeps the devices and rig of one pass out of the next.
        engine::Scene local;
        auto& devices = xr::InputDevices::Of(local).Simulated();
        devices.Connect("Head", xr::InputDeviceCharacteristics::HeadMounted);
        auto& right = devices.Connect("Right", xr::InputDeviceCharacteristics::Controller |
                                                   xr::InputDeviceCharacteristics::Right);
        auto& left = devices.Connect("Left", xr::InputDeviceCharacteristics::Controller |
                                                 xr::InputDeviceCharacteristics::Left);
        tovra::PlayerRigOptions options;
        options.avatarFile = AvatarPath(file);
        tovra::PlayerRig player = tovra::PlayerRigBuilder::Build(local, std::move(options));
        ASSERT_NE(player.avatar, nullptr);
        ASSERT_TRUE(player.avatar->Error().message.empty()) << player.avatar->Error().ToString();
        // The height has to be set first, because SetHeightScale reads it from the motion unit.
        // Calibrating by hand is needed here: the four steps below cover only 0.08 s, far short of
        // the automatic calibration two seconds after the start.
        player.character->Motion()->SetHeight(1.7f);
        player.ik->SetHeightScale();
        right.SetPosition({0.25f, -0.35f, 0.25f});
        left.SetPosition({-0.3f, -0.3f, 0.2f});
        for (int i = 0; i < 3; ++i) {
            local.Step(0.02f);
        }
        // After three frames at the first pose both controllers jump, and just one step follows.
        // The hands must reach their targets within that step; a solve one frame late would leave
        // them about 20 cm off, well over the 1 cm allowed.
        right.SetPosition({0.25f, -0.15f, 0.25f});  // 20 cm up
        left.SetPosition({-0.3f, -0.3f, 0.4f});     // 20 cm forward
        local.Step(0.02f);
        engine::Transform* rightHand = player.model->GetBoneTransform(HumanBodyBones::RightHand);
        engine::Transform* leftHand = player.model->GetBoneTransform(HumanBodyBones::LeftHand);
        ASSERT_NE(rightHand, nullptr);
        EXPECT_NE(rightHand->GetGameObject().Name(), "RightHand") << "not the mannequin's";
        EXPECT_LT(glm::distance(rightHand->Position(), player.rightHandTarget->Position()), 0.01f);
        EXPECT_LT(glm::distance(leftHand->Position(), player.leftHandTarget->Position()), 0.01f);
    }
}

// The model's scale is the wanted eye height divided by the file's own. Before calibration that is
// 1 / eye, which puts the eyes one unit up; with a height of 1.5 it becomes 1.5 / eye, which puts
// them at 1.5.
TEST_F(AvatarRigTest, CalibrationLiftsTheAvatarsEyesToTheMeasuredHeadHeight) {
    tovra::PlayerRigOptions options;
    options.avatarFile = AvatarPath("tovra-avatar.vrm");
    tovra::PlayerRig player = tovra::PlayerRigBuilder::Build(scene, std::move(options));
    const float eye = avatars::TestAvatarBuilder::kEyeHeight;
    EXPECT_FLOAT_EQ(player.avatar->EyeHeight(), eye);
    engine::Transform& model = player.model->GetTransform();
    EXPECT_NEAR(model.LocalScale().x, 1.0f / eye, 1e-4f) << "one unit to the eyes";
    player.character->Motion()->SetHeight(1.5f);
    player.ik->SetHeightScale();
    EXPECT_NEAR(model.LocalScale().x, 1.5f / eye, 1e-4f);
    // The eyes stand the measured height above the model's soles.
    const Vector3 head = player.model->GetBoneTransform(HumanBodyBones::Head)->Position();
    // The offset leads from the head bone to the eyes in the unscaled model's units.
    // TransformDirection only turns it, so the model's world scale is multiplied in separately.
    const Vector3 eyes =
        head + model.TransformDirection(Vector3(0, 0.08f, 0.075f)) * model.LossyScale().x;
    EXPECT_NEAR(eyes.y - model.Position().y, 1.5f, 1e-3f);
}

// A refused file must not fail the build: the avatar component is still there and carries the
// error, the mannequin's bones stay bound, and exactly one error line is logged.
TEST_F(AvatarRigTest, AModelThatCannotBeWornLeavesTheMannequinOnAndSaysWhy) {
    tovra::PlayerRigOptions options;
    options.avatarFile = AvatarPath("tovra-avatar-incomplete.glb");
    tovra::PlayerRig player = tovra::PlayerRigBuilder::Build(scene, std::move(options));
    ASSERT_NE(player.avatar, nullptr);
    EXPECT_NE(player.avatar->Error().message.find("no node plays LeftHand, RightFoot"),
              std::string::npos);
    EXPECT_EQ(player.model->GetBoneTransform(HumanBodyBones::LeftHand)->GetGameObject().Name(),
              "LeftHand")
        << "still the mannequin";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means the
    // line begins with this prefix.
    EXPECT_EQ(log.lines[0].text.rfind(
                  "TovraAvatar on 'Player': " + AvatarPath("tovra-avatar-incomplete.glb") +
                      ": is not a humanoid this player can wear",
                  0),
              0u)
        << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find("; the model stays as it was"), std::string::npos);
    // Lets the rig start and update after the refusal, to show that the IK still finds a model to
    // drive.
    Frames(3);
    EXPECT_TRUE(player.ik->hasModel);
}

class AvatarWalkTest : public AvatarRigTest, public testing::WithParamInterface<const char*> {};

// Walks an avatar across a flat floor and measures its posed mesh in every frame, since a foot
// that floats or sinks in the middle of a stride would not show in the final pose.
TEST_P(AvatarWalkTest, TheAvatarsFeetStayOnTheFloorWhileWalking) {
    auto& devices = xr::InputDevices::Of(scene).Simulated();
    auto& headset = devices.Connect("Head", xr::InputDeviceCharacteristics::HeadMounted);
    auto& stick = devices.Connect("Right Controller", locomotion_testing::kRightHand);
    headset.SetPosition({0.0f, 0.0f, 0.0f});
    engine::GameObject& floor = scene.CreateObject("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the level the soles are
    // compared with.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<physics::BoxCollider>().SetSize({200, 1, 200});
    scene.GetClock().SetFixedDeltaTime(1.0f / 90.0f);

    tovra::PlayerRigOptions options;
    options.avatarFile = AvatarPath(GetParam());
    auto walking = std::make_unique<tovra::UnitPlayerXRStandardMovement>();
    // The raw pointer is taken before ownership moves into the options, because the direction
    // controller can be set only once Build has returned the head.
    tovra::UnitPlayerXRStandardMovement* walk = walking.get();
    options.player = std::move(walking);
    options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
    options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
    tovra::PlayerRig player = tovra::PlayerRigBuilder::Build(scene, std::move(options));
    ASSERT_TRUE(player.avatar->Error().message.empty()) << player.avatar->Error().ToString();
    walk->directionController.Reset(player.head);
    engine::GameObject* bodyObject = scene.Find("Player/Mannequin/Model/Armature/Body");
    ASSERT_NE(bodyObject, nullptr);
    auto* body = bodyObject->GetComponent<animation::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);

    Frames(270);  // standing, and calibrated 2 s after the start
    std::vector<Vector3> vertices;
    // Finds the sole from the skinned vertices rather than from a bone, so the scale and the pose
    // both count. A mesh without vertices would return 1e9 and fail the checks instead of passing
    // them.
    auto lowestSole = [&] {
        body->BakeMesh(vertices);
        float lowest = 1e9f;
        for (const Vector3& vertex : vertices) {
            lowest = std::min(lowest, vertex.y);
        }
        return lowest;
    };
    EXPECT_NEAR(lowestSole(), 0.0f, 0.02f) << "standing";
    const Vector3 from = player.character->Feet();
    stick.Set(xr::CommonUsages::primary2DAxis, {0, 1});
    // 180 frames at 1/90 s make two seconds of walking with the stick held fully forward.
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        // ASSERT ends the test at the first bad frame and names it, where EXPECT could repeat the
        // same failure up to 180 times.
        ASSERT_NEAR(lowestSole(), 0.0f, 0.02f) << "frame " << frame;
        // One foot on the floor is enough to satisfy the lowest vertex, so each ankle is also
        // bounded by itself, to catch the other foot being sunk or lifted too far.
        for (HumanBodyBones foot : {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot}) {
            const float ankle = player.model->GetBoneTransform(foot)->Position().y;
            ASSERT_GT(ankle, 0.0f) << "frame " << frame;
            ASSERT_LT(ankle, 0.15f) << "frame " << frame;
        }
    }
    // Guards the loop above against passing on a player that merely stood still.
    EXPECT_GT(glm::distance(player.character->Feet(), from), 2.0f) << "it walked";
}

// Named after the file, as "tovra_avatar_a_pose_glb".
std::string FileTestName(const testing::TestParamInfo<const char*>& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameter's name and needs each
    // name to be unique. Two files that differ only in punctuation would therefore clash. The cast
    // matters because isalnum is undefined for negative char values.
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFormAndPose, AvatarWalkTest, testing::ValuesIn(kEveryFormAndPose),
                         FileTestName);

}  // namespace
