#pragma once
// The player rig: ties the headset rig to the player's character. Holds the hands, head and body
// collider that other parts reach the player's body through, the body calibration (height and
// arm length) with the operations that apply it, and playerInstance, the scene's player rig.
// Each frame it keeps the character's visible model under the body collider.

#include "tovra/embodiment/InteractMode.h"
#include "tovra/embodiment/YawFollower.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/LayerMask.h"
#include "tovra/platform/engine/Object.h"

namespace characters {
class Character;
}
namespace engine {
class Scene;
class Transform;
}  // namespace engine
namespace xr {
class ActionBasedController;
class TeleportationProvider;
class XROrigin;
struct TeleportRequest;
}  // namespace xr

namespace tovra {

class TovraIK;

class TovraCharacter : public engine::Component {
public:
    // The scene's rig created last with isPlayer set; none once that rig is destroyed. Each
    // scene has its own.
    static TovraCharacter* PlayerInstance(const engine::Scene& scene);

    // playerInstance reads PlayerInstance of the scene whose frame runs (engine::Scene::Current):
    // in a program with one scene, that scene's player rig at any time. Read like a reference:
    // playerInstance.Get(), if (playerInstance), playerInstance->head.
    class RunningScenePlayer {
    public:
        TovraCharacter* Get() const;
        explicit operator bool() const { return Get() != nullptr; }
        TovraCharacter* operator->() const { return Get(); }
    };
    static constexpr RunningScenePlayer playerInstance{};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AdjustHeight(float newValue);
    void AdjustArmLength(float newValue);
    // Editor command "Add IK Script".
    void AddIKRig();

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;
    void DescribeState(engine::SettingsVisitor& state) override;

    bool isPlayer = true;
    engine::Ref<xr::ActionBasedController> leftHand;
    engine::Ref<xr::ActionBasedController> rightHand;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> bodyCollider;
    float characterHeight = 1.7f;
    float armLength = 1.0f;
    engine::LayerMask rayInteractionLayerMask = engine::LayerMask::Nothing();
    InteractMode interactionMode = InteractMode::Ray;

    // Found at creation on the same object.
    engine::Ref<characters::Character> character;
    engine::Ref<xr::XROrigin> myXRRig;
    engine::Ref<TovraIK> myIK;

    // After a teleport of this rig: the provider put the origin, which is the character's root
    // half a body above the feet, on the destination; the body is lifted so the feet stand there.
    void OnTeleported(const xr::TeleportRequest& request);

private:
    void ReportOnce(bool& reported, const char* line);
    void FollowBodyCollider();

    engine::Ref<xr::TeleportationProvider> teleportation_;
    // Turns the model with the body's yaw.
    YawFollower modelTurn_;
    bool reportedNoIK_ = false;
    bool reportedNoModel_ = false;
    bool reportedNoOrigin_ = false;
};

}  // namespace tovra
