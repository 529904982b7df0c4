#pragma once
// Builds a complete player rig in a scene, as scenes, tests and the simulator use it: the player
// root with its XR character, player rig, XR origin and IK component; the camera offset with the
// tracked head and both hand controllers; the body collider's object; and a mannequin model under
// the character's animation unit, with IK targets that follow the head and the hands, its IK rig
// generated as the editor's "Generate Rig" would. Each hand carries a direct, a ray and a teleport
// interactor (the teleport one switched off) and the bridge that ties them to the character; the
// teleportation provider that moves the rig is the scene's to add. Given an avatar file, the rig
// wears that model instead of the mannequin (through a TovraAvatar on the player root).

#include <memory>
#include <string>

#include "tovra/platform/characters/UnitDriver.h"
#include "tovra/platform/characters/UnitFacing.h"
#include "tovra/platform/characters/UnitMotion.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Maths.h"

namespace animation {
class Animator;
}
namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
namespace physics {
class CapsuleCollider;
}
namespace xr {
class ActionBasedController;
class XRDirectInteractor;
class XROrigin;
class XRRayInteractor;
}  // namespace xr

namespace tovra {

class TovraAvatar;
class TovraCharacter;
class TovraIK;
class TovraInteractorManager;
class XRCharacter;

struct PlayerRigOptions {
    std::string name = "Player";
    // Where the player's feet stand.
    engine::Vector3 feetPosition{0.0f};
    float characterHeight = 1.7f;
    bool isPlayer = true;
    bool generateIKRig = true;
    // A humanoid model file (.glb, .gltf, .vrm) to wear instead of the mannequin; empty for the
    // mannequin. One that cannot be worn leaves the mannequin on; PlayerRig::avatar says why.
    std::string avatarFile;
    // A bone map file for the avatar; optional.
    std::string boneMapFile;
    // Units for the character's slots; the framework's plain units where left empty.
    std::unique_ptr<characters::UnitPlayer> player;
    std::unique_ptr<characters::UnitMotion> motion;
    std::unique_ptr<characters::UnitDriver> driver;
    std::unique_ptr<characters::UnitFacing> facing;
};

// One hand's interactors and the bridge on its controller.
struct PlayerRigHand {
    TovraInteractorManager* bridge = nullptr;
    xr::XRDirectInteractor* direct = nullptr;
    xr::XRRayInteractor* ray = nullptr;
    xr::XRRayInteractor* teleport = nullptr;
};

struct PlayerRig {
    engine::GameObject* root = nullptr;
    XRCharacter* character = nullptr;
    TovraCharacter* rig = nullptr;
    xr::XROrigin* origin = nullptr;
    TovraIK* ik = nullptr;
    engine::Transform* cameraOffset = nullptr;
    engine::Transform* head = nullptr;
    xr::ActionBasedController* leftHand = nullptr;
    xr::ActionBasedController* rightHand = nullptr;
    PlayerRigHand leftInteraction;
    PlayerRigHand rightInteraction;
    physics::CapsuleCollider* bodyCollider = nullptr;
    engine::Transform* mannequin = nullptr;
    animation::Animator* model = nullptr;
    // Set when the options named an avatar file; its Error() says why one was not worn.
    TovraAvatar* avatar = nullptr;
    engine::Transform* headTarget = nullptr;
    engine::Transform* leftHandTarget = nullptr;
    engine::Transform* rightHandTarget = nullptr;
};

class PlayerRigBuilder {
public:
    // Everything is created in one batch, so components wake only once the rig is complete.
    static PlayerRig Build(engine::Scene& scene, PlayerRigOptions options = {});
};

}  // namespace tovra
