/*
 * Ties the tracked player to the visible model. Awake collects the XR origin, IK component and
 * character from the same object and registers the rig as its scene's player; Start subscribes to
 * teleports, and OnDestroy undoes that. Each Update moves the mannequin under the body collider
 * once the IK component has a model. The Adjust methods store a calibration value and have TovraIK
 * rescale the model. Missing parts are warned about once instead of stopping the rig.
 */
#include "tovra/embodiment/TovraCharacter.h"

#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "tovra/embodiment/TovraIK.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/LastRegistered.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/XROrigin.h"

namespace tovra {

namespace {

// Shared by the warnings at run time and the configuration report, so that both describe a problem
// in the same words.
constexpr char kNoIK[] = "TovraCharacter needs a TovraIK on the same object";
constexpr char kNoModel[] = "TovraCharacter needs a character with a mannequin and a bodyCollider";
constexpr char kNoOrigin[] = "TovraCharacter needs an XROrigin on the same object";

using PlayerSlot = engine::LastRegistered<TovraCharacter>;

}  // namespace

TovraCharacter* TovraCharacter::PlayerInstance(const engine::Scene& scene) {
    return PlayerSlot::In(scene);
}

// Looks the player up on each call instead of storing it, so it follows a change of the current
// scene. Null when no scene is current or the scene has no registered player.
TovraCharacter* TovraCharacter::RunningScenePlayer::Get() const {
    const engine::Scene* scene = engine::Scene::Current();
    return scene != nullptr ? PlayerInstance(*scene) : nullptr;
}

// The references found here are what Start and Update rely on. isPlayer counts at this moment,
// when the rig registers itself.
void TovraCharacter::Awake() {
    engine::GameObject& object = GetGameObject();
    myXRRig.Reset(object.GetComponent<xr::XROrigin>());
    myIK.Reset(object.GetComponent<TovraIK>());
    if (isPlayer) {
        PlayerSlot::Register(GetScene(), *this);
    }
    character.Reset(object.GetComponent<characters::Character>());
}

// Once every object of the scene is awake: the provider may stand on another object and name
// this rig's origin.
void TovraCharacter::Start() {
    // A provider on the rig's own object is preferred over one found in the scene. Either is used
    // only if it moves this rig's origin, so teleports of another rig are ignored.
    xr::TeleportationProvider* provider = GetGameObject().GetComponent<xr::TeleportationProvider>();
    if (provider == nullptr) {
        provider = xr::TeleportationProvider::FindIn(GetScene());
    }
    if (provider != nullptr && myXRRig && provider->Origin() == myXRRig.Get()) {
        teleportation_.Reset(provider);
        provider->teleported.Add<&TovraCharacter::OnTeleported>(this);
    }
}

// The provider's event would otherwise keep calling a destroyed rig. teleportation_ is set only
// where Start subscribed, so an empty one means there is nothing to remove.
void TovraCharacter::OnDestroy() {
    if (xr::TeleportationProvider* provider = teleportation_.Get()) {
        provider->teleported.Remove<&TovraCharacter::OnTeleported>(this);
    }
}

void TovraCharacter::OnTeleported(const xr::TeleportRequest& request) {
    (void)request;
    characters::Character* owner = character.Get();
    xr::XROrigin* origin = myXRRig.Get();
    // The correction fits only when the origin moves this very object; if it moves another one,
    // the root has not been placed at the destination.
    if (owner == nullptr || origin == nullptr || &origin->Origin() != &GetGameObject()) {
        return;
    }
    engine::Transform& root = owner->GetTransform();
    // Raises the root by its distance above the feet, so that the feet land where the root was
    // put. With the root at y = 0 and the feet at -0.85, the root moves to 0.85 and the feet to 0.
    root.SetPosition(root.Position() + (root.Position() - owner->Feet()));
    // The root was moved directly through its transform, so physics is told at once instead of
    // working on with the old place.
    if (auto* world = GetScene().FindSystem<physics::PhysicsWorld>()) {
        world->SyncTransforms();
    }
}

// The caller supplies the flag, so each kind of problem gets its own single warning even when it
// recurs every frame.
void TovraCharacter::ReportOnce(bool& reported, const char* line) {
    if (!reported) {
        engine::Log::Warning(line);
        reported = true;
    }
}

void TovraCharacter::Update() {
    if (!myIK) {
        ReportOnce(reportedNoIK_, kNoIK);
        return;
    }
    // Having no model yet is a normal state and not a fault, so it passes without a warning.
    if (!myIK->hasModel) {
        return;
    }
    FollowBodyCollider();
}

void TovraCharacter::FollowBodyCollider() {
    characters::UnitAnimation* animation = character ? character->Animation() : nullptr;
    engine::Transform* mannequin = animation != nullptr ? animation->Mannequin() : nullptr;
    if (mannequin == nullptr || !bodyCollider) {
        ReportOnce(reportedNoModel_, kNoModel);
        return;
    }
    // Only x and z are taken over, and the height is held at 0: a collider at (0.2, 0.9, -0.1)
    // puts the mannequin at (0.2, 0, -0.1). Both positions are local, each to its own parent.
    engine::Vector3 body = bodyCollider->LocalPosition();
    engine::Vector3 under(body.x, 0.0f, body.z);
    // Rewriting the place it holds would only mark the whole model out of date.
    engine::Vector3 held = mannequin->LocalPosition();
    // Compares bytes, so -0 and 0 count as different; that costs one extra write and nothing else.
    if (std::memcmp(&held, &under, sizeof(under)) != 0) {
        mannequin->SetLocalPosition(under);
    }
    modelTurn_.Follow(*bodyCollider, *mannequin);
}

// The value is stored even without an XR origin, where only the camera offset is skipped. A height
// of 1.7 gives an offset of 0.85.
void TovraCharacter::AdjustHeight(float newValue) {
    characterHeight = newValue;
    if (myXRRig) {
        myXRRig->SetCameraYOffset(newValue * 0.5f);
    } else {
        ReportOnce(reportedNoOrigin_, kNoOrigin);
    }
    if (myIK) {
        myIK->SetHeightScale();
    }
}

// Stored first, so that the rescaling runs with the new length in place. The camera offset does
// not depend on it.
void TovraCharacter::AdjustArmLength(float newValue) {
    armLength = newValue;
    if (myIK) {
        myIK->SetHeightScale();
    }
}

// An existing TovraIK keeps its settings, which makes repeated calls harmless. A new one needs
// both references set here: the Set Height command, for one, reaches the motion unit through
// ik.character.
void TovraCharacter::AddIKRig() {
    engine::GameObject& object = GetGameObject();
    if (object.GetComponent<TovraIK>() != nullptr) {
        engine::Log::Info("IK Rig script already exists");
        return;
    }
    TovraIK& ik = object.AddComponent<TovraIK>();
    ik.control.Reset(this);
    ik.character.Reset(object.GetComponent<characters::Character>());
}

void TovraCharacter::DescribeConfigurationProblems(engine::ConfigurationProblems& problems) {
    const engine::GameObject& object = GetGameObject();
    // Asks the object itself instead of myIK, which is filled only in Awake, so the answer does
    // not depend on the rig having woken. Unlike Update, this goes on after a problem and reports
    // all it finds.
    if (object.GetComponent<TovraIK>() == nullptr) {
        problems.Add(kNoIK);
    }
    if (object.GetComponent<xr::XROrigin>() == nullptr) {
        problems.Add(kNoOrigin);
    }
    const characters::UnitAnimation* animation = character ? character->Animation() : nullptr;
    if (animation == nullptr || animation->Mannequin() == nullptr || !bodyCollider) {
        problems.Add(kNoModel);
    }
    // The hands' interaction modes and haptics, and the IK rig, reach the controllers here.
    for (const auto& [hand, name] : {std::pair{&leftHand, "leftHand"}, {&rightHand, "rightHand"}}) {
        if (!*hand) {
            problems.Add(fmt::format(
                "The player rig's {} is not set: that hand cannot interact or give haptic "
                "feedback",
                name));
        }
    }
}

void TovraCharacter::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("isPlayer", isPlayer, "Whether this is the player's rig (the last one made wins).");
    settings("leftHand", leftHand, "The left controller.");
    settings("rightHand", rightHand, "The right controller.");
    settings("head", head, "The tracked head.");
    settings("bodyCollider", bodyCollider, "The body collider's object, which the model follows.");
    settings("characterHeight", characterHeight,
             {"m", "The player's height; half of it is the camera offset."});
    settings("armLength", armLength, "Scale of the model's shoulders (and so of the arms).");
    settings("rayInteractionLayerMask", rayInteractionLayerMask,
             "The layers the hands' interaction rays hit.");
    settings("interactionMode", interactionMode, "How the hands rank what they reach.");
}

void TovraCharacter::DescribeState(engine::SettingsVisitor& state) {
    // Compares with the registered player instead of reading isPlayer: two rigs may both have that
    // set, but only the one registered last reports true.
    state.Report("isPlayerInstance", PlayerInstance(GetScene()) == this,
                 "Whether this is the scene's player rig.");
}

}  // namespace tovra
