#include <cmath>

#include "tests/platform/xr/InteractionTestSupport.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/TeleportationAnchor.h"
#include "tovra/platform/xr/TeleportationArea.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/TrackedPoseDriver.h"
#include "tovra/platform/xr/XRInteractionManager.h"
#include "tovra/platform/xr/XROrigin.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace xr {
namespace {

using engine::Vector2;
using engine::Vector3;
using Lines = std::vector<std::string>;

constexpr int kBodyLayer = 8;

// Switches the teleport ray off after the frame's per-frame pass when asked, as the player
// rig's bridge does after a cancelled aim.
class TeleportRaySwitch : public engine::Component {
public:
    engine::GameObject* teleportRay = nullptr;
    bool queued = false;
    void OnEnable() override { StartRoutine(AfterInteraction()); }

private:
    engine::Routine AfterInteraction() {
        while (true) {
            co_await engine::NextFrame{};
            if (queued && teleportRay != nullptr) {
                teleportRay->SetActive(false);
            }
            queued = false;
        }
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A player rig standing on a floor: a rigid body with its capsule on the rig's root, a tracked
// head off the rig's centre, and a right hand whose teleport ray aims at the floor.
class TeleportTest : public testing::XRFixture {
protected:
    void SetUp() override {
        XRFixture::SetUp();
        head = &Registry().Connect("Headset", testing::kHeadset);
        right = &Registry().Connect("Right", testing::kRightController);
        scene.CreateObject("Interaction").AddComponent<XRInteractionManager>();
        floor = &scene.CreateObject("Floor");
        floor->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<physics::BoxCollider>().SetSize(Vector3(40, 1, 40));
        area = &floor->AddComponent<TeleportationArea>();

        rig = &scene.CreateObject("Player");
        rig->SetLayer(kBodyLayer);
        body = &rig->AddComponent<physics::Rigidbody>();
        body->SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
        // As the player's body is: the transform shows a blend of the last two steps.
        body->SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
        auto& capsule = rig->AddComponent<physics::CapsuleCollider>();
        capsule.SetCenter(Vector3(0, 0.9f, 0));
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.25f);
        origin = &rig->AddComponent<XROrigin>();
        provider = &rig->AddComponent<TeleportationProvider>();
        auto& offset = scene.CreateObject("Camera Offset", &rig->GetTransform());
        camera = &scene.CreateObject("Main Camera", &offset.GetTransform());
        camera->AddComponent<TrackedPoseDriver>();
        origin->m_CameraFloorOffsetObject = &offset;
        origin->m_Camera = camera;
        origin->SetRequestedTrackingOriginMode(TrackingOriginMode::Floor);

        auto& hand = scene.CreateObject("Right Hand", &offset.GetTransform());
        hand.AddComponent<ActionBasedController>();
        teleportRay = &scene.CreateObject("Teleport", &hand.GetTransform());
        ray = &teleportRay->AddComponent<XRRayInteractor>();
        ray->m_SelectInput = RaySelectInput::Teleport;
        ray->m_RaycastMask.value = ~(1u << kBodyLayer);
        log = &scene.CreateObject("Log").AddComponent<testing::EventLog>();
        log->Watch(*ray);
        rigSwitch = &scene.CreateObject("Bridge").AddComponent<TeleportRaySwitch>();
        rigSwitch->teleportRay = teleportRay;
        provider->teleported.Add([this](const TeleportRequest&) { ++teleports; });

        head->SetPose(Vector3(0.3f, 1.6f, -0.2f), engine::maths::Euler(0, 20, 0));
        Step(20);  // settle on the floor
    }

    // Aims the hand (at 1.2 m, beside the head) at a floor spot.
    Vector3 AimAt(Vector3 spot) {
        Vector3 handLocal(0.3f, 1.2f, 0.2f);
        Vector3 handWorld = rig->GetTransform().TransformPoint(handLocal);
        Vector3 toward = spot - handWorld;
        float yaw = std::atan2(toward.x, toward.z) * engine::maths::kRadiansToDegrees;
        float flat = std::sqrt(toward.x * toward.x + toward.z * toward.z);
        float pitch = std::atan2(-toward.y, flat) * engine::maths::kRadiansToDegrees;
        right->SetPose(handLocal, engine::maths::Euler(pitch, yaw, 0));
        return spot;
    }

    SimulatedDevice* head = nullptr;
    SimulatedDevice* right = nullptr;
    engine::GameObject* floor = nullptr;
    TeleportationArea* area = nullptr;
    engine::GameObject* rig = nullptr;
    physics::Rigidbody* body = nullptr;
    XROrigin* origin = nullptr;
    TeleportationProvider* provider = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* teleportRay = nullptr;
    XRRayInteractor* ray = nullptr;
    testing::EventLog* log = nullptr;
    TeleportRaySwitch* rigSwitch = nullptr;
    int teleports = 0;
};

TEST_F(TeleportTest, ReleasingTheStickPutsTheFeetOnTheAimedSpotInTheSameFrame) {
    Vector3 start = origin->CameraFloorWorldPosition();
    Vector3 spot = AimAt(start + Vector3(0, 0, 5));
    right->Set(CommonUsages::primary2DAxis, Vector2(0, 0.9f));
    Step();
    EXPECT_EQ(log->Take(), (Lines{"Teleport hover+ Floor", "Teleport select+ Floor"}));
    EXPECT_EQ(teleports, 0);
    Step(3);  // aiming holds the selection

    // The stick comes back; the bridge queues the ray's switch-off for after the pass.
    right->Set(CommonUsages::primary2DAxis, Vector2(0, 0));
    rigSwitch->queued = true;
    Vector3 bodyBefore = body->Position();
    Step();
    // The hover lasts until the bridge switches the ray off after the pass.
    EXPECT_EQ(log->Take(), (Lines{"Teleport select- Floor", "Teleport hover- Floor (canceled)"}));
    EXPECT_EQ(teleports, 1);
    EXPECT_FALSE(teleportRay->ActiveSelf());
    ExpectNear(origin->CameraFloorWorldPosition(), spot, 0.01f);
    // The body went along with the rig.
    ExpectNear(body->Position() - bodyBefore, spot - start, 0.01f);

    // Physics keeps the rig where it landed, frame after frame.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        ExpectNear(origin->CameraFloorWorldPosition(), spot, 0.01f);
    }
    EXPECT_EQ(teleports, 1);
}

TEST_F(TeleportTest, SwitchingTheRayOffWhileAimingCancelsWithoutTeleporting) {
    Vector3 start = origin->CameraFloorWorldPosition();
    AimAt(start + Vector3(2, 0, 3));
    right->Set(CommonUsages::primary2DAxis, Vector2(0.8f, 0));
    Step();
    log->Take();
    teleportRay->SetActive(false);
    EXPECT_EQ(log->Take(),
              (Lines{"Teleport select- Floor (canceled)", "Teleport hover- Floor (canceled)"}));
    right->Set(CommonUsages::primary2DAxis, Vector2(0, 0));
    Step(2);
    EXPECT_EQ(teleports, 0);
    ExpectNear(origin->CameraFloorWorldPosition(), start, 0.01f);

    // Back on: aiming works again.
    teleportRay->SetActive(true);
    right->Set(CommonUsages::primary2DAxis, Vector2(0.8f, 0));
    Step();
    right->Set(CommonUsages::primary2DAxis, Vector2(0, 0));
    Step();
    EXPECT_EQ(teleports, 1);
}

TEST_F(TeleportTest, ReleasedOverSomethingElseNothingHappens) {
    Vector3 start = origin->CameraFloorWorldPosition();
    AimAt(start + Vector3(0, 0, 4));
    right->Set(CommonUsages::primary2DAxis, Vector2(0, 0.9f));
    Step();
    AimAt(start + Vector3(0, 0, 60));  // beyond the floor's edge and the ray's reach
    right->Set(CommonUsages::primary2DAxis, Vector2(0, 0));
    Step();
    EXPECT_EQ(teleports, 0);
    ExpectNear(origin->CameraFloorWorldPosition(), start, 0.01f);
}

TEST_F(TeleportTest, AnchorPutsTheFeetOnItsSpotFacingItsForward) {
    auto& pad = scene.CreateObject("Pad");
    pad.GetTransform().SetPositionAndRotation(Vector3(3, 0.05f, 4), engine::maths::Euler(0, 90, 0));
    pad.AddComponent<physics::BoxCollider>().SetSize(Vector3(1, 0.1f, 1));
    pad.AddComponent<TeleportationAnchor>();
    // Anywhere on the pad: the anchor decides the spot.
    AimAt(Vector3(3.3f, 0.1f, 3.8f));
    right->Set(CommonUsages::primary2DAxis, Vector2(0, 0.9f));
    Step();
    right->Set(CommonUsages::primary2DAxis, Vector2(0, 0));
    Step();
    EXPECT_EQ(teleports, 1);
    Vector3 feet = origin->CameraFloorWorldPosition();
    EXPECT_NEAR(feet.x, 3.0f, 0.01f);
    EXPECT_NEAR(feet.z, 4.0f, 0.01f);
    EXPECT_NEAR(engine::maths::Yaw(camera->GetTransform().Rotation()), 90.0f, 0.1f);
}

}  // namespace
}  // namespace xr
