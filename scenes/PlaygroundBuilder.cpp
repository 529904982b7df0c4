/*
 * Fills a scene with demonstration objects around a player who starts at the origin looking along
 * +z. Build runs one local helper for each exhibit and takes the shared pieces, such as the rig
 * and the teleport pad, from SceneParts. Each helper creates its objects, adds components and
 * links them by reference, so an object has to exist before another can point to it. One result
 * passes between the steps: the player rig supplies the teleportation provider that the pad needs,
 * so the rig is built first.
 */
#include "scenes/PlaygroundBuilder.h"

#include "scenes/SceneParts.h"

#include <string>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/TestDisplay.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/interaction/InstructionXRHaptic.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/characters/GetGameObjectInstance.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/Interactive.h"
#include "tovra/platform/characters/Trigger.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/SphereCollider.h"
#include "tovra/platform/text/TextLabel.h"
#include "tovra/platform/xr/TeleportationArea.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/UIButton.h"
#include "tovra/platform/xr/XRInteractionManager.h"
#include "tovra/platform/xr/XROrigin.h"
#include "tovra/platform/xr/XRSimpleInteractable.h"
#include "tovra/scene/ActivatableObject.h"
#include "tovra/scene/BirdRandomizer.h"
#include "tovra/scene/DetailedWaveAnimation.h"
#include "tovra/scene/HandOnObject.h"
#include "tovra/scene/MasterHierarchyController.h"
#include "tovra/scene/ObjectAActivator.h"
#include "tovra/scene/SyncHierarchyToMaster.h"
#include "tovra/scene/TextRoller.h"
#include "tovra/scene/ZeroGLimbAnimation.h"

namespace playground {

namespace {

using animation::HumanBodyBones;
using engine::Vector3;
namespace maths = engine::maths;

// The position is relative to the parent, unlike SceneParts::Box, which sets a world position.
engine::GameObject& Marker(engine::Scene& scene, const char* name, Vector3 position,
                           engine::Transform* parent) {
    engine::GameObject& marker = scene.CreateObject(name, parent);
    marker.GetTransform().SetLocalPosition(position);
    return marker;
}

void BuildGeometry(engine::Scene& scene) {
    engine::GameObject& level = scene.CreateObject("Level");
    engine::Transform* root = &level.GetTransform();
    // The floor is 1 m thick and centred at y = -0.5, which puts its top at y = 0. The wall and
    // the step stand on that level: 1.5 - 3 / 2 = 0 and 0.1 - 0.2 / 2 = 0.
    SceneParts::Box(scene, "Floor", {0, -0.5f, 0}, {60, 1, 60}, root);
    SceneParts::Box(scene, "Wall", {0, 1.5f, 12}, {10, 3, 0.3f}, root);
    SceneParts::Box(scene, "Step", {-8, 0.1f, 1}, {3, 0.2f, 3}, root);
    engine::GameObject& ramp = SceneParts::Box(scene, "Ramp", {8, 0.5f, 1}, {3, 0.2f, 8}, root);
    // Tilting the 8 m ramp by 7 degrees moves its ends about 4 * sin(7°) = 0.49 m above and below
    // the centre at 0.5, so the lower end comes down close to the floor.
    ramp.GetTransform().SetRotation(maths::Euler(-7, 0, 0));
}

void BuildTextRoller(engine::Scene& scene) {
    engine::GameObject& roller = scene.CreateObject("Text Roller");
    roller.GetTransform().SetPosition({3, 2, 8});
    auto& component = roller.AddComponent<tovra::TextRoller>();
    // Text and duration are paired by index, so both arrays and the loop's limit of 3 have to
    // change together.
    const char* lines[] = {"Welcome", "Walk, jump and turn", "Teleport and fly"};
    float durations[] = {3.0f, 4.0f, 5.0f};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& line = scene.CreateObject(lines[i], &roller.GetTransform());
        line.AddComponent<text::TextLabel>().SetText(lines[i]);
        // Each line starts inactive and is handed to the roller as an entry to activate, with its
        // own duration.
        line.SetActive(false);
        tovra::ActivatableObject entry;
        entry.objectToActivate.Reset(&line);
        entry.activeDuration = durations[i];
        component.objectsToActivate.push_back(entry);
    }
}

void BuildBirds(engine::Scene& scene) {
    engine::GameObject& flock = scene.CreateObject("Birds");
    flock.GetTransform().SetPosition({-4, 4, 10});
    auto& randomizer = flock.AddComponent<tovra::BirdRandomizer>();
    for (int i = 0; i < 8; ++i) {
        std::string name = "Bird " + std::to_string(i + 1);
        // Positions are local to the flock, 0.8 apart and cycling through three heights. For i =
        // 5, "Bird 6" gets x = 4.0 and y = 0.2 * 2 = 0.4, which is (0, 4.4, 10) in the world.
        engine::GameObject& bird =
            Marker(scene, name.c_str(), {static_cast<float>(i) * 0.8f, 0.2f * (i % 3), 0},
                   &flock.GetTransform());
        randomizer.birdObjects.push_back(engine::Ref<engine::GameObject>(&bird));
    }
    // Object A is a child of the flock but is not added to birdObjects, so the randomizer's list
    // holds just the eight birds.
    engine::GameObject& trigger = scene.CreateObject("Object A", &flock.GetTransform());
    trigger.AddComponent<tovra::ObjectAActivator>().birdRandomizer.Reset(&randomizer);
}

void BuildMirroredHierarchy(engine::Scene& scene) {
    engine::GameObject& master = scene.CreateObject("Master Lights");
    master.AddComponent<tovra::MasterHierarchyController>();
    engine::GameObject& mirror = scene.CreateObject("Mirrored Lights");
    mirror.AddComponent<tovra::SyncHierarchyToMaster>();
    // Both hierarchies get children with the same names in the same order, so each lamp has a
    // counterpart to be matched with.
    for (const char* name : {"Lamp A", "Lamp B", "Lamp C"}) {
        scene.CreateObject(name, &master.GetTransform());
        scene.CreateObject(name, &mirror.GetTransform());
    }
    // Switches Lamp B off under the master alone, so the two hierarchies start out different.
    // FindChild's result is used unchecked, so this has to follow the loop and spell the name as
    // the loop does.
    master.GetTransform().FindChild("Lamp B")->GetGameObject().SetActive(false);
}

void BuildFloater(engine::Scene& scene) {
    animation::Animator& model =
        animation::MannequinBuilder::Build(scene, 1.7f, "Floating Mannequin");
    model.GetTransform().SetPosition({6, 2.5f, 10});
    auto& limbs = model.GetGameObject().AddComponent<tovra::ZeroGLimbAnimation>();
    // Captures the model by reference, which is enough because the lambda is used only inside this
    // function.
    auto bone = [&model](HumanBodyBones which) {
        return engine::Ref<engine::Transform>(model.GetBoneTransform(which));
    };
    limbs.leftUpperArm = bone(HumanBodyBones::LeftUpperArm);
    limbs.rightUpperArm = bone(HumanBodyBones::RightUpperArm);
    limbs.leftLowerArm = bone(HumanBodyBones::LeftLowerArm);
    limbs.rightLowerArm = bone(HumanBodyBones::RightLowerArm);
    limbs.leftUpperLeg = bone(HumanBodyBones::LeftUpperLeg);
    limbs.rightUpperLeg = bone(HumanBodyBones::RightUpperLeg);
    limbs.leftLowerLeg = bone(HumanBodyBones::LeftLowerLeg);
    limbs.rightLowerLeg = bone(HumanBodyBones::RightLowerLeg);
}

void BuildWaver(engine::Scene& scene) {
    animation::Animator& model =
        animation::MannequinBuilder::Build(scene, 1.7f, "Waving Mannequin");
    model.GetTransform().SetPosition({-3, 0, 8});
    model.GetTransform().SetRotation(maths::Euler(0, 180, 0));
    auto& wave = model.GetGameObject().AddComponent<tovra::DetailedWaveAnimation>();
    wave.upperArmBone.Reset(model.GetBoneTransform(HumanBodyBones::RightUpperArm));
    wave.forearmBone.Reset(model.GetBoneTransform(HumanBodyBones::RightLowerArm));
    wave.handBone.Reset(model.GetBoneTransform(HumanBodyBones::RightHand));
    for (HumanBodyBones finger :
         {HumanBodyBones::RightIndexProximal, HumanBodyBones::RightMiddleProximal,
          HumanBodyBones::RightRingProximal, HumanBodyBones::RightLittleProximal}) {
        // A finger bone the mannequin does not have is skipped, so fingerBones may hold fewer than
        // four entries but no empty one.
        if (engine::Transform* bone = model.GetBoneTransform(finger)) {
            wave.fingerBones.push_back(engine::Ref<engine::Transform>(bone));
        }
    }
}

void BuildReacher(engine::Scene& scene) {
    animation::Animator& model =
        animation::MannequinBuilder::Build(scene, 1.7f, "Reaching Mannequin");
    model.GetTransform().SetPosition({3, 0, 4});
    model.GetTransform().SetRotation(maths::Euler(0, 180, 0));
    engine::GameObject& target = scene.CreateObject("Reach Target");
    // Relative to the mannequin's root this is (-0.3, 1.1, -0.4): half a metre away along the
    // floor and 1.1 m up.
    target.GetTransform().SetPosition({2.7f, 1.1f, 3.6f});
    target.AddComponent<physics::SphereCollider>().SetRadius(0.08f);
    auto& hand = model.GetGameObject().AddComponent<tovra::HandOnObject>();
    hand.targetObject.Reset(&target.GetTransform());
    hand.distanceThreshold = 1.0f;
}

}  // namespace

void PlaygroundBuilder::Build(engine::Scene& scene) {
    // Kept in a local variable so that it lasts until Build returns and spans all the object
    // creation below.
    auto batch = scene.BatchCreation();
    BuildGeometry(scene);
    SceneParts::InteractionManager(scene);
    const StandardPlayer player = SceneParts::Player(scene);
    // The pad covers z = 4 to 8 with its top at y = 0.1. Player always fills in the provider, so
    // dereferencing it here needs no check.
    SceneParts::TeleportPad(scene, "Teleport Pad", {0, 0.05f, 6}, {4, 0.1f, 4},
                            *player.teleportation);
    SceneParts::InteractiveCube(scene, "Ray Cube", {0.4f, 1.3f, 9.5f}, 0.4f);
    // Stands over the far half of the pad, 0.75 m beyond its centre, while the ray cube is 3.5 m
    // from that centre.
    SceneParts::InteractiveCube(scene, "Touch Cube", {0.0f, 1.3f, 6.75f}, 0.2f);
    // The two buttons the tour presses stand above the ray cube.
    SceneParts::CalibrationPanel(scene, {0.4f, 1.5f, 9.6f});
    BuildTextRoller(scene);
    BuildBirds(scene);
    BuildMirroredHierarchy(scene);
    BuildFloater(scene);
    BuildWaver(scene);
    BuildReacher(scene);
}

}  // namespace playground
