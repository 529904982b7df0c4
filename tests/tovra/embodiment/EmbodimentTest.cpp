/*
 * Builds the mannequin player rig and checks how its parts act on one another: which rig counts as
 * the player, the calibration panel, the generated IK rig and the placement of the model. Tests
 * change a part's fields or transforms, then either call that part directly or step the scene, and
 * read back transforms, label texts or log lines. Calibration takes its height from the motion
 * unit and its arm length from the rig, so both are set before SetHeightScale is called. Stepping
 * the scene runs Start and Update, and after two seconds also the automatic calibration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/TestDisplay.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/animation/Rig.h"
#include "tovra/platform/animation/RigBuilder.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/UnitAnimation.h"
#include "tovra/platform/characters/UnitMotion.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/text/TextLabel.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/XROrigin.h"

namespace {

using animation::HumanBodyBones;
using engine::Vector3;
using tovra::PlayerRig;
using tovra::PlayerRigBuilder;
using tovra::PlayerRigOptions;

class EmbodimentTest : public testing::Test {
protected:
    PlayerRig BuildRig(std::string name = "Player", bool isPlayer = true, bool generate = true) {
        PlayerRigOptions options;
        options.name = std::move(name);
        options.isPlayer = isPlayer;
        options.generateIKRig = generate;
        return PlayerRigBuilder::Build(scene, std::move(options));
    }

    // At the default step 50 frames are one second, which the calibration timing test counts on.
    void Frames(int count, float delta = 0.02f) {
        for (int i = 0; i < count; ++i) {
            scene.Step(delta);
        }
    }

    // Outlives the scene, since members are destroyed in reverse order of declaration.
    engine::LogCapture log;
    engine::Scene scene;
};

// A newer player rig takes the shared instance over from the older one, and a rig built with
// isPlayer false leaves it alone even though it comes last. Destroying the holder empties the
// instance; it does not fall back to First, which is still alive.
TEST_F(EmbodimentTest, TheLastPlayerRigCreatedIsThePlayerInstanceUntilDestroyed) {
    PlayerRig first = BuildRig("First");
    PlayerRig second = BuildRig("Second");
    PlayerRig bystander = BuildRig("Bystander", /*isPlayer=*/false);
    EXPECT_EQ(tovra::TovraCharacter::playerInstance.Get(), second.rig);
    scene.DestroyImmediate(*second.root);
    EXPECT_FALSE(tovra::TovraCharacter::playerInstance);
    // A non-player rig still takes calibration.
    bystander.rig->AdjustArmLength(1.3f);
    EXPECT_FLOAT_EQ(bystander.rig->armLength, 1.3f);
    (void)first;
}

TEST_F(EmbodimentTest, PanelStepsHeightAndArmInSinglePrecisionWithoutBounds) {
    PlayerRig player = BuildRig();
    auto& panel = scene.CreateObject("Panel").AddComponent<tovra::TestDisplay>();
    panel.IncreaseHeight();
    // Compared exactly, with the expected value computed by the same float addition the panel is
    // expected to make. The camera offset below is half the height, about 0.9.
    EXPECT_EQ(player.rig->characterHeight, 1.7f + 0.1f);
    EXPECT_EQ(player.origin->CameraYOffset(), (1.7f + 0.1f) * 0.5f);

    // Ten subtractions of 0.1f from 1.0f gather rounding error and end near zero but not on it.
    // The expected value repeats the same steps, because a single 1.0f - 10 * 0.1f could round
    // differently. Ending this low also shows that no lower limit stops the arm length.
    float expectedArm = 1.0f;
    for (int press = 0; press < 10; ++press) {
        panel.DecreaseArm();
        expectedArm = expectedArm - 0.1f;
    }
    EXPECT_EQ(player.rig->armLength, expectedArm);
    EXPECT_NE(player.rig->armLength, 0.0f);
    EXPECT_LT(std::abs(player.rig->armLength), 1e-6f);
    Vector3 shoulder = player.model->GetBoneTransform(HumanBodyBones::LeftShoulder)->LocalScale();
    EXPECT_EQ(shoulder, Vector3(expectedArm));
}

TEST_F(EmbodimentTest, PanelShowsTheMeasuredAndCalibratedValues) {
    PlayerRig player = BuildRig();
    engine::GameObject& panelObject = scene.CreateObject("Panel");
    auto& panel = panelObject.AddComponent<tovra::TestDisplay>();
    auto& floor =
        scene.CreateObject("Floor", &panelObject.GetTransform()).AddComponent<text::TextLabel>();
    auto& height =
        scene.CreateObject("Height", &panelObject.GetTransform()).AddComponent<text::TextLabel>();
    auto& arm =
        scene.CreateObject("Arm", &panelObject.GetTransform()).AddComponent<text::TextLabel>();
    panel.floorDistDisplay.Reset(&floor);
    panel.charHeightDisplay.Reset(&height);
    panel.charArmDisplay.Reset(&arm);
    // The measured height and the calibrated one are separate values. Setting 1.6 here changes
    // only the first label, while the second keeps the rig's 1.7; one press takes the arm from 1.0
    // to 1.1.
    player.character->Motion()->SetHeight(1.6f);
    panel.IncreaseArm();
    panel.Update();
    EXPECT_EQ(floor.Text(), "Height: 1.6");
    EXPECT_EQ(height.Text(), "1.7");
    EXPECT_EQ(arm.Text(), "1.1");
}

TEST_F(EmbodimentTest, MannequinFollowsTheBodyColliderOnTheFloorPlaneOnly) {
    PlayerRig player = BuildRig();
    // Lets Start run before the collider is moved, so the next frame is an ordinary update.
    Frames(1);
    engine::Transform& body = *player.rig->bodyCollider;
    // Height, pitch and roll are all given values other than zero, so copying the collider's whole
    // pose would fail the checks below.
    body.SetLocalPosition({0.3f, 0.7f, -0.2f});
    body.SetLocalEulerAngles({20.0f, 75.0f, 10.0f});
    Frames(1);
    Vector3 position = player.mannequin->LocalPosition();
    EXPECT_FLOAT_EQ(position.x, 0.3f);
    EXPECT_FLOAT_EQ(position.y, 0.0f);
    EXPECT_FLOAT_EQ(position.z, -0.2f);
    Vector3 euler = player.mannequin->LocalEulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    // Compared with the angle the collider reports rather than with 75, because Euler angles need
    // not read back exactly as they were set.
    EXPECT_NEAR(euler.y, body.LocalEulerAngles().y, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

TEST_F(EmbodimentTest, WithoutAModelTheMannequinIsLeftWhereItIs) {
    PlayerRig player = BuildRig();
    // This has to come before the first frame, as Start is what decides whether there is a model.
    // With hasModel false the mannequin no longer follows the collider, so the position set below
    // must survive both frames.
    player.character->Animation()->SetAnimator(nullptr);
    player.mannequin->SetLocalPosition({1, 2, 3});
    Frames(2);  // Start finds no animator: the model is gone for good
    EXPECT_FALSE(player.ik->hasModel);
    EXPECT_EQ(player.mannequin->LocalPosition(), Vector3(1, 2, 3));
}

// Wires up only a model and a character, so every limb lacks its target. Each one is skipped with
// a line of its own, in a fixed order, and the empty rig with its single active layer is still
// created.
TEST_F(EmbodimentTest, GenerateRigWithNoTargetsLogsEachLimbThenTheHead) {
    engine::GameObject& root = scene.CreateObject("Rig");
    animation::Animator& model =
        animation::MannequinBuilder::Build(scene, 1.0f, "Model", &root.GetTransform());
    auto& character = root.AddComponent<characters::Character>();
    character.Animation()->SetAnimator(&model);
    auto& ik = root.AddComponent<tovra::TovraIK>();
    ik.character.Reset(&character);
    // Drops whatever the setup logged, as the whole list of lines is compared below.
    log.Clear();
    ik.SetupIKRig();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Left Arm missing IK target, skipping",
                               "Right Arm missing IK target, skipping",
                               "Left Leg missing IK target, skipping",
                               "Right Leg missing IK target, skipping",
                               "Head missing IK target, skipping",
                           }));
    ASSERT_TRUE(ik.generatedRig);
    EXPECT_EQ(ik.generatedRig->Name(), "VR IK Rig");
    EXPECT_EQ(ik.generatedRig->GetTransform().ChildCount(), 0u);
    EXPECT_NE(ik.generatedRig->GetComponent<animation::Rig>(), nullptr);
    ASSERT_TRUE(ik.builder);
    ASSERT_EQ(ik.builder->layers.size(), 1u);
    EXPECT_TRUE(ik.builder->layers[0].active);

    // Clearing removes the generated object and also the RigBuilder component that was added to
    // the model's object.
    ik.ClearIKRig();
    EXPECT_FALSE(ik.builder);
    EXPECT_FALSE(ik.generatedRig);
    EXPECT_EQ(model.GetGameObject().GetComponent<animation::RigBuilder>(), nullptr);
}

TEST_F(EmbodimentTest, GeneratedRigHasTheNamedLimbsAndBendGoals) {
    PlayerRig player = BuildRig();
    engine::Transform& rig = player.ik->generatedRig->GetTransform();
    const char* limbs[] = {"Left Arm IK", "Right Arm IK", "Left Leg IK", "Right Leg IK", "Head IK"};
    // The count is asserted first because the loop and the checks after it index children
    // directly.
    ASSERT_EQ(rig.ChildCount(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rig.Child(i)->GetGameObject().Name(), limbs[i]);
    }
    // Each limb's first child is its bend goal. The arm goals mirror each other in x, at -3 and 3,
    // while the leg goal is checked only for its distance of 5.
    EXPECT_EQ(rig.Child(0)->Child(0)->LocalPosition(), Vector3(-3, 0, 1));
    EXPECT_EQ(rig.Child(1)->Child(0)->LocalPosition(), Vector3(3, 0, 1));
    engine::Transform& legGoal = *rig.Child(2)->Child(0);
    EXPECT_EQ(legGoal.GetGameObject().Name(), "Left Leg IK Bend Goal");
    EXPECT_NEAR(glm::length(legGoal.LocalPosition()), 5.0f, 1e-4f);
}

TEST_F(EmbodimentTest, CalibrationScalesTheModelAndOffsetsIt) {
    PlayerRig player = BuildRig();
    Frames(1);
    // The scale before calibration is the factor that the height multiplies, so it is read before
    // SetHeightScale changes it.
    Vector3 startScale = player.model->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(player.ik->bodyOffset, -0.85f);  // the scene's value until calibration

    player.character->Motion()->SetHeight(1.6f);
    player.rig->armLength = 1.2f;
    Vector3 forearm = player.model->GetBoneTransform(HumanBodyBones::LeftLowerArm)->LocalScale();
    player.ik->SetHeightScale();
    EXPECT_EQ(player.model->GetTransform().LocalScale(), startScale * 1.6f);
    EXPECT_NEAR(player.ik->bodyOffset, -0.75f, 1e-6f);
    for (HumanBodyBones shoulder : {HumanBodyBones::LeftShoulder, HumanBodyBones::RightShoulder}) {
        EXPECT_EQ(player.model->GetBoneTransform(shoulder)->LocalScale(), Vector3(1.2f));
    }
    // Arm length is applied at the shoulder alone, and the bones below inherit it. If the forearm
    // were scaled as well, the stretch would count twice there.
    EXPECT_EQ(player.model->GetBoneTransform(HumanBodyBones::LeftLowerArm)->LocalScale(), forearm);
}

TEST_F(EmbodimentTest, CalibrationRunsTwoSecondsAfterStart) {
    PlayerRig player = BuildRig();
    // A marker value that calibration overwrites. It must survive 50 steps of 0.02 s, which make 1
    // s, and be gone after 105, which make 2.1 s; the spare 0.1 s absorbs rounding in the summed
    // time.
    player.ik->bodyOffset = 1.0f;
    Frames(50);  // one second
    EXPECT_FLOAT_EQ(player.ik->bodyOffset, 1.0f);
    Frames(55);
    EXPECT_NE(player.ik->bodyOffset, 1.0f);
}

TEST_F(EmbodimentTest, ModelStandsAtTheHeadsHeightPlusTheOffsetOnTheMannequinAxis) {
    PlayerRig player = BuildRig();
    player.head->SetLocalPosition({0.4f, 0.25f, 0.3f});
    player.ik->bodyOffset = -0.5f;
    // Called directly, so no other component runs in between and moves the head that was just
    // placed.
    player.ik->Update();
    // The head's 0.25 plus the offset of -0.5 gives -0.25. The head's x and z are left out, since
    // the mannequin already carries the model across the floor.
    EXPECT_EQ(player.model->GetTransform().LocalPosition(), Vector3(0.0f, -0.25f, 0.0f));
    // Tracking space lifted (the driver does it while the body is shorter than calibrated): the
    // model goes up with the head.
    player.origin->SetCameraOffsetLift(0.3f);
    player.ik->Update();
    // With the lift the sum is 0.25 + 0.3 - 0.5 = 0.05.
    EXPECT_NEAR(player.model->GetTransform().LocalPosition().y, 0.05f, 1e-6f);
}

// The rig already has its IK component from the build, so the second request must log one line and
// leave a single component.
TEST_F(EmbodimentTest, AddingTheIKScriptTwiceLogsAndChangesNothing) {
    PlayerRig player = BuildRig();
    log.Clear();
    player.rig->AddIKRig();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"IK Rig script already exists"}));
    std::vector<tovra::TovraIK*> iks;
    player.root->GetComponents(iks);
    EXPECT_EQ(iks.size(), 1u);
}

TEST_F(EmbodimentTest, XRCharacterStartsItsPartAfterTheUnitsAndDisposesItLast) {
    PlayerRig player = BuildRig();
    tovra::XRCharacter& character = *player.character;
    EXPECT_EQ(character.XRRig.Get(), player.rig);
    EXPECT_EQ(character.Interaction().GetCharacter(), &character);
    EXPECT_EQ(character.Interaction().XRRig.Get(), player.rig);
    // Held as a framework character, the accessor reaches the framework's own part.
    characters::Character& plain = character;
    // Which accessor runs depends on the static type of the reference, so the same object yields
    // two different parts. The casts to void pointers let the addresses of two different types be
    // compared.
    EXPECT_NE(static_cast<void*>(&plain.Interaction()),
              static_cast<void*>(&character.Interaction()));
}

// A character on an object without a rig keeps an empty reference, and its interaction part must
// still be set up and get through its first frames.
TEST_F(EmbodimentTest, XRCharacterWithoutARigStillStarts) {
    engine::GameObject& object = scene.CreateObject("Lonely");
    auto& character = object.AddComponent<tovra::XRCharacter>();
    EXPECT_FALSE(character.XRRig);
    EXPECT_EQ(character.Interaction().GetCharacter(), &character);
    Frames(2);
}

TEST_F(EmbodimentTest, AMovedControllerPutsTheModelHandOnItsTarget) {
    auto& devices = xr::InputDevices::Of(scene).Simulated();
    devices.Connect("Head", xr::InputDeviceCharacteristics::HeadMounted);
    auto& right = devices.Connect("Right", xr::InputDeviceCharacteristics::Controller |
                                               xr::InputDeviceCharacteristics::Right);
    PlayerRig player = BuildRig();
    player.character->Motion()->SetHeight(1.7f);
    player.ik->SetHeightScale();
    right.SetPosition({0.25f, -0.35f, 0.25f});
    Frames(3);
    // Only one frame follows the jump, so the target and the arm must both catch up within it. An
    // arm solved from the previous frame's target would miss by about 20 cm, against the 1 cm
    // allowed.
    right.SetPosition({0.25f, -0.15f, 0.25f});  // 20 cm up
    Frames(1);
    engine::Transform* hand = player.model->GetBoneTransform(HumanBodyBones::RightHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_LT(glm::distance(hand->Position(), player.rightHandTarget->Position()), 0.01f);
}

}  // namespace
