#pragma once
// Builds a complete player rig in a scene, as scenes, tests and the simulator use it: the player
// root with its XR character, player rig, XR origin and IK component; the camera offset with the
// tracked head and both hand controllers; the body collider's object; and a mannequin model under
// the character's animation unit, with IK targets that follow the head and the hands, its IK rig
// generated as the editor's "Generate Rig" would.

#include <memory>
#include <string>

#include "platform/characters/UnitDriver.h"
#include "platform/characters/UnitFacing.h"
#include "platform/characters/UnitMotion.h"
#include "platform/characters/UnitPlayer.h"
#include "platform/engine/Maths.h"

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
class XROrigin;
}  // namespace xr

namespace tovra {

class TovraCharacter;
class TovraIK;
class XRCharacter;

struct PlayerRigOptions {
    std::string name = "Player";
    // Where the player's feet stand.
    engine::Vector3 feetPosition{0.0f};
    float characterHeight = 1.7f;
    bool isPlayer = true;
    bool generateIKRig = true;
    // Units for the character's slots; the framework's plain units where left empty.
    std::unique_ptr<characters::UnitPlayer> player;
    std::unique_ptr<characters::UnitMotion> motion;
    std::unique_ptr<characters::UnitDriver> driver;
    std::unique_ptr<characters::UnitFacing> facing;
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
    physics::CapsuleCollider* bodyCollider = nullptr;
    engine::Transform* mannequin = nullptr;
    animation::Animator* model = nullptr;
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
