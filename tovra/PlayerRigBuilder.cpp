/*
 * Assembles a player rig in a scene and returns pointers to its parts. The order follows what each
 * step needs: first the root with its tracked camera, controllers and IK targets, then the
 * collider and model, then the components that refer to them. The character comes before the hand
 * interactors because their bridges point at it, and the IK component gets its targets before its
 * rig is generated. An avatar, if asked for, is applied last, over the finished mannequin rig.
 * Vertical offsets derive from half the character height, because the root sits at mid-body.
 */
#include "tovra/PlayerRigBuilder.h"

#include "tovra/embodiment/TovraAvatar.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/characters/UnitAnimation.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"
#include "tovra/platform/xr/TrackedPoseDriver.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XROrigin.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace tovra {

namespace {

using animation::HumanBodyBones;
using xr::InputDeviceCharacteristics;

// Where the eyes sit relative to the head bone: the head target is placed so that the head
// bone ends up just below and behind the tracked camera.
constexpr engine::Vector3 kHeadTargetOffset{0.0f, -0.08f, -0.06f};
// Stays the same for every character height; only the capsule's height follows the options.
constexpr float kBodyRadius = 0.2f;

// Makes a controller object under the camera offset, so it moves with the tracking space and not
// with the head. The side is combined with the Controller flag, which ties the component to one
// hand's device.
xr::ActionBasedController& AddController(engine::Scene& scene, engine::Transform& cameraOffset,
                                         const char* name, InputDeviceCharacteristics side,
                                         engine::Vector3 restPosition) {
    engine::GameObject& object = scene.CreateObject(name, &cameraOffset);
    object.GetTransform().SetLocalPosition(restPosition);
    auto& controller = object.AddComponent<xr::ActionBasedController>();
    controller.m_DeviceCharacteristics = InputDeviceCharacteristics::Controller | side;
    return controller;
}

// The target is a child of what it follows, so the offset is in the parent's axes and turns with
// it. With a level camera 1.7 up, the head target is at 1.62 and 0.06 behind.
engine::Transform& AddTarget(engine::Scene& scene, engine::Transform& parent, const char* name,
                             engine::Vector3 localPosition) {
    engine::Transform& target = scene.CreateObject(name, &parent).GetTransform();
    target.SetLocalPosition(localPosition);
    return target;
}

// The hand's touch, pointing and teleport interactors on objects of their own (the teleport one
// off until a teleport is aimed), tied to the character by the bridge on the controller.
PlayerRigHand AddHandInteraction(engine::Scene& scene, xr::ActionBasedController& controller,
                                 XRCharacter& character) {
    PlayerRigHand hand;
    engine::Transform& parent = controller.GetTransform();
    // All three interactors hang under the controller and so follow the hand.
    hand.direct =
        &scene.CreateObject("Direct Interactor", &parent).AddComponent<xr::XRDirectInteractor>();
    hand.ray = &scene.CreateObject("Ray Interactor", &parent).AddComponent<xr::XRRayInteractor>();
    engine::GameObject& teleportObject = scene.CreateObject("Teleport Interactor", &parent);
    hand.teleport = &teleportObject.AddComponent<xr::XRRayInteractor>();
    // The teleport interactor is the same class as the pointing ray; this setting makes it answer
    // to the teleport input.
    hand.teleport->m_SelectInput = xr::RaySelectInput::Teleport;
    // Switches off the whole object, not just the component, so whoever starts a teleport has to
    // activate the object.
    teleportObject.SetActive(false);
    // The interactors live on child objects, so each is told explicitly which controller drives
    // it.
    hand.direct->m_Controller.Reset(&controller);
    hand.ray->m_Controller.Reset(&controller);
    hand.teleport->m_Controller.Reset(&controller);
    hand.bridge = &controller.GetGameObject().AddComponent<TovraInteractorManager>();
    hand.bridge->directInteractor.Reset(hand.direct);
    hand.bridge->rayInteractor.Reset(hand.ray);
    hand.bridge->teleportInteractor.Reset(hand.teleport);
    hand.bridge->character.Reset(&character);
    return hand;
}

}  // namespace

// The options are taken by value because their units are moved into the character. The returned
// pointers own nothing: they refer to objects in the scene and last only as long as those do.
PlayerRig PlayerRigBuilder::Build(engine::Scene& scene, PlayerRigOptions options) {
    // Must stay a named local: the batch lasts until Build returns, by which time the references
    // between components are set. A discarded temporary would end it at once.
    auto batch = scene.BatchCreation();
    PlayerRig parts;
    const float height = options.characterHeight;

    engine::GameObject& root = scene.CreateObject(options.name);
    parts.root = &root;
    // The character's root stands half a body height above its feet.
    root.GetTransform().SetPosition(options.feetPosition + engine::Vector3(0, height * 0.5f, 0));

    engine::Transform& cameraOffset =
        scene.CreateObject("Camera Offset", &root.GetTransform()).GetTransform();
    parts.cameraOffset = &cameraOffset;
    engine::GameObject& camera = scene.CreateObject("Main Camera", &cameraOffset);
    camera.AddComponent<xr::TrackedPoseDriver>().m_DeviceCharacteristics =
        InputDeviceCharacteristics::HeadMounted;
    parts.head = &camera.GetTransform();
    // Rest positions are relative to the camera offset, mirrored in x, with the hands half a metre
    // below it and slightly forward.
    parts.leftHand = &AddController(scene, cameraOffset, "Left Controller",
                                    InputDeviceCharacteristics::Left, {-0.2f, -0.5f, 0.3f});
    parts.rightHand = &AddController(scene, cameraOffset, "Right Controller",
                                     InputDeviceCharacteristics::Right, {0.2f, -0.5f, 0.3f});
    parts.headTarget =
        &AddTarget(scene, camera.GetTransform(), "Head IK Target", kHeadTargetOffset);
    parts.leftHandTarget =
        &AddTarget(scene, parts.leftHand->GetTransform(), "Left Hand IK Target", {0, 0, 0});
    parts.rightHandTarget =
        &AddTarget(scene, parts.rightHand->GetTransform(), "Right Hand IK Target", {0, 0, 0});

    // The body has no offset of its own, so it is centred on the root at half height.
    engine::GameObject& body = scene.CreateObject("Body", &root.GetTransform());
    parts.bodyCollider = &body.AddComponent<physics::CapsuleCollider>();
    parts.bodyCollider->SetRadius(kBodyRadius);
    parts.bodyCollider->SetHeight(height);

    // The model is built one metre tall: calibration scales it by the measured height.
    engine::Transform& mannequin =
        scene.CreateObject("Mannequin", &root.GetTransform()).GetTransform();
    parts.mannequin = &mannequin;
    // The mannequin object is a holder around the model. Both are kept, since the animation unit
    // takes the holder and the animator separately.
    animation::Animator& model =
        animation::MannequinBuilder::Build(scene, 1.0f, "Model", &mannequin);
    parts.model = &model;
    // Undoes the root's lift: for a height of 1.7 the root is 0.85 above the feet and the model
    // 0.85 below the root, back at foot level.
    model.GetTransform().SetLocalPosition({0, -height * 0.5f, 0});
    // Feet have no tracked device, so their targets are made from the model's foot bones and need
    // the model to exist.
    engine::Transform* leftFoot =
        TovraAvatar::AddFootTarget(scene, model, "Left Foot IK Target", HumanBodyBones::LeftFoot);
    engine::Transform* rightFoot =
        TovraAvatar::AddFootTarget(scene, model, "Right Foot IK Target", HumanBodyBones::RightFoot);

    auto& origin = root.AddComponent<xr::XROrigin>();
    origin.m_CameraFloorOffsetObject.Reset(&cameraOffset.GetGameObject());
    origin.m_Camera.Reset(&camera);
    origin.m_RequestedTrackingOriginMode = xr::TrackingOriginMode::Device;
    // Counted from the root, which is already half a height up: 0.85 + 0.85 puts the camera offset
    // 1.7 above the feet.
    origin.m_CameraYOffset = height * 0.5f;
    parts.origin = &origin;

    auto& character = root.AddComponent<XRCharacter>();
    character.isPlayer = options.isPlayer;
    // An empty option leaves the character's own unit in its slot; the same goes for motion,
    // driver and facing.
    if (options.player) {
        character.SetPlayer(std::move(options.player));
    }
    if (options.motion) {
        character.SetMotion(std::move(options.motion));
    }
    // Has to come before the driver is moved into the character, which empties options.driver. An
    // empty option or another kind of driver gives null here and skips the setup.
    if (auto* rigidbodyDriver = dynamic_cast<UnitDriverRigidbodyXR*>(options.driver.get())) {
        // The body slides along walls and floors: friction is the driver's business.
        rigidbodyDriver->bodyCollider.Reset(parts.bodyCollider);
        auto material = std::make_unique<physics::PhysicsMaterial>();
        material->dynamicFriction = 0.0f;
        material->staticFriction = 0.0f;
        // Minimum lets the zero win whatever is touched: against a floor of 0.6 the result is 0,
        // where averaging would give 0.3.
        material->frictionCombine = physics::PhysicsMaterialCombine::Minimum;
        rigidbodyDriver->m_Material = std::move(material);
    }
    if (options.driver) {
        character.SetDriver(std::move(options.driver));
    }
    if (options.facing) {
        character.SetFacing(std::move(options.facing));
    }
    // A character without an animation unit is allowed; the model is then still built but not
    // handed to one.
    if (character.Animation() != nullptr) {
        character.Animation()->SetMannequin(&mannequin);
        character.Animation()->SetAnimator(&model);
    }
    parts.character = &character;
    parts.leftInteraction = AddHandInteraction(scene, *parts.leftHand, character);
    parts.rightInteraction = AddHandInteraction(scene, *parts.rightHand, character);

    auto& rig = root.AddComponent<TovraCharacter>();
    rig.isPlayer = options.isPlayer;
    rig.leftHand.Reset(parts.leftHand);
    rig.rightHand.Reset(parts.rightHand);
    rig.head.Reset(parts.head);
    // The rig takes the transform of the body object here, while the driver above was given the
    // collider component.
    rig.bodyCollider.Reset(&body.GetTransform());
    rig.characterHeight = height;
    parts.rig = &rig;

    // AddIKRig puts the TovraIK on the root, so it has to run before the lookup below, whose
    // result is used unchecked.
    rig.AddIKRig();
    TovraIK* ik = root.GetComponent<TovraIK>();
    parts.ik = ik;
    ik->leftHandIKTarget.Reset(parts.leftHandTarget);
    ik->rightHandIKTarget.Reset(parts.rightHandTarget);
    ik->headIKTarget.Reset(parts.headTarget);
    ik->leftLegIKTarget.Reset(leftFoot);
    ik->rightLegIKTarget.Reset(rightFoot);
    // The same downward shift as the model's local position, from mid-body to the feet.
    ik->bodyOffset = -height * 0.5f;
    // Comes after the targets are assigned. When switched off, the component keeps its targets and
    // offset but no rig is generated here.
    if (options.generateIKRig) {
        ik->SetupIKRig();
    }
    if (!options.avatarFile.empty()) {
        auto& avatar = root.AddComponent<TovraAvatar>();
        // Both file names must be set before Apply, which takes no arguments.
        avatar.avatarFile = options.avatarFile;
        avatar.boneMapFile = options.boneMapFile;
        avatar.Apply();
        // Set even if the avatar could not be worn, so the caller can ask it for the error.
        parts.avatar = &avatar;
        // Applying an avatar can change which animator the character uses, so it is read back from
        // the animation unit. Without such a unit the mannequin's animator is kept.
        parts.model = character.Animation() != nullptr ? character.Animation()->Animator() : &model;
    }
    return parts;
}

}  // namespace tovra
