/*
 * Runs teleport movement on a complete player rig with simulated head and hand devices. The
 * fixture builds floor, rig and provider, lets the body settle, and then each test aims the right
 * controller, pushes the stick and lets it go while frames are stepped. A probe component records
 * which ray is on and where the feet are inside those frames, and a counter on the provider
 * records teleports. The tests cover the wiring at rest, the order of events within the release
 * frame, and the absence of allocations once warm.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "tests/tovra/interaction/HandTestSupport.h"
#include "tovra/PlayerRigBuilder.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRTeleportMovement.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/TeleportationArea.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XROrigin.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using hand_testing::Lines;

// Used for the physics step as well as for the frame, so the two have the same length.
constexpr float kFrame = 1.0f / 90.0f;

// Late in every per-frame pass and again after it, notes which of the right hand's rays is on;
// late in the pass, where the player's feet are.
class RigProbe : public engine::Component {
public:
    // Borrowed from the test, and has to be set before the first step because Update reads through
    // it.
    const tovra::PlayerRig* rig = nullptr;
    Lines states;
    std::vector<Vector3> feetInUpdate;

    int ExecutionOrder() const override { return 1000; }
    void Update() override {
        states.push_back("update " + State());
        feetInUpdate.push_back(rig->character->Feet());
    }
    void LateUpdate() override { states.push_back("late " + State()); }

private:
    // Looks at the rays' own game objects, and gives for instance "ray off, teleport on" while
    // aiming.
    std::string State() const {
        return std::string("ray ") + (On(rig->rightInteraction.ray) ? "on" : "off") +
               ", teleport " + (On(rig->rightInteraction.teleport) ? "on" : "off");
    }
    static bool On(const xr::XRRayInteractor* ray) { return ray->GetGameObject().ActiveSelf(); }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The player rig as the builder makes it, with the XR motion unit, the rigid-body driver and
// the teleport movement aiming with the right hand, standing on a floor that is a teleport area;
// the rig's root carries the teleportation provider.
class TeleportOnPlayerRigTest : public ::testing::Test {
protected:
    // The devices are connected before the rig is built, and they get their poses once it exists.
    // The closing steps leave every test with a body at rest.
    void SetUp() override {
        Registry().Clear();
        head = &Registry().Connect("Head", hand_testing::kHeadset);
        right = &Registry().Connect("Right", hand_testing::kRightController);
        left = &Registry().Connect("Left", hand_testing::kLeftController);
        scene.GetClock().SetFixedDeltaTime(kFrame);

        engine::GameObject& floor = scene.CreateObject("Floor");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the height the
        // tests expect for the feet.
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor.AddComponent<physics::BoxCollider>().SetSize(Vector3(40, 1, 40));
        floor.AddComponent<xr::TeleportationArea>();

        tovra::PlayerRigOptions options;
        options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
        options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
        auto teleport = std::make_unique<tovra::UnitPlayerXRTeleportMovement>();
        // Taken before ownership moves into the options. The unit itself stays at the same
        // address, so the pointer remains good while the rig's character owns it.
        unit = teleport.get();
        options.player = std::move(teleport);
        rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));
        // The bridge is created by the builder, so the aiming hand can only be filled in
        // afterwards.
        unit->teleportAimHand.Reset(rig.rightInteraction.bridge);
        provider = &rig.root->AddComponent<xr::TeleportationProvider>();
        provider->teleported.Add([this](const xr::TeleportRequest&) { ++teleports; });

        head->SetPose(Vector3(0, 0.1f, 0), engine::maths::Euler(0, 0, 0));
        right->SetPose(kHandLocal, engine::maths::Euler(0, 0, 0));
        Step(30);  // the body settles on the floor
    }
    void TearDown() override { Registry().Clear(); }

    xr::SimulatedDeviceRegistry& Registry() { return xr::InputDevices::Of(scene).Simulated(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(kFrame);
        }
    }

    // Points the right controller at a floor spot.
    void AimAt(Vector3 spot) {
        // Yaw is measured from +z towards +x, and y is negated so that a target below gives a
        // positive pitch. A spot 1 m lower and 1 m ahead, for example, gives yaw 0 and pitch 45.
        // These are world angles used as a device pose, so the aim is right only while the rig
        // itself is not turned. The position stays at kHandLocal, so the hand turns on the spot.
        Vector3 hand = rig.rightHand->GetTransform().Position();
        Vector3 toward = spot - hand;
        float yaw = std::atan2(toward.x, toward.z) * engine::maths::kRadiansToDegrees;
        float flat = std::sqrt(toward.x * toward.x + toward.z * toward.z);
        float pitch = std::atan2(-toward.y, flat) * engine::maths::kRadiansToDegrees;
        right->SetPose(kHandLocal, engine::maths::Euler(pitch, yaw, 0));
    }

    static constexpr Vector3 kHandLocal{0.2f, -0.4f, 0.3f};

    // Declared before the scene, so it is constructed first and destroyed last and spans the
    // scene's whole life.
    engine::LogCapture log;
    engine::Scene scene;
    xr::SimulatedDevice* head = nullptr;
    xr::SimulatedDevice* right = nullptr;
    xr::SimulatedDevice* left = nullptr;
    tovra::PlayerRig rig;
    tovra::UnitPlayerXRTeleportMovement* unit = nullptr;
    xr::TeleportationProvider* provider = nullptr;
    int teleports = 0;
};

// At rest each hand shows its pointing ray and hides its teleport ray. The empty log also covers
// building the rig and the first 30 frames.
TEST_F(TeleportOnPlayerRigTest, TheBuiltRigCarriesEachHandsInteractorsAndBridge) {
    for (const tovra::PlayerRigHand* hand : {&rig.leftInteraction, &rig.rightInteraction}) {
        ASSERT_NE(hand->bridge, nullptr);
        EXPECT_EQ(hand->bridge->directInteractor.Get(), hand->direct);
        EXPECT_EQ(hand->bridge->rayInteractor.Get(), hand->ray);
        EXPECT_EQ(hand->bridge->teleportInteractor.Get(), hand->teleport);
        EXPECT_EQ(hand->bridge->character.Get(), rig.character);
        EXPECT_TRUE(hand->ray->GetGameObject().ActiveSelf());
        EXPECT_FALSE(hand->teleport->GetGameObject().ActiveSelf());
        EXPECT_TRUE(hand->teleport->IsTeleportMode());
        EXPECT_TRUE(hand->direct->IsRegistered());
        EXPECT_TRUE(hand->ray->IsRegistered());
    }
    EXPECT_EQ(rig.leftInteraction.ray->Controller(), rig.leftHand);
    EXPECT_EQ(rig.rightInteraction.ray->Controller(), rig.rightHand);
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(TeleportOnPlayerRigTest, ReleasingTheStickPutsTheFeetOnTheAimedSpotAndSwitchesRaysBack) {
    Vector3 start = rig.character->Feet();
    ASSERT_NEAR(start.y, 0.0f, 0.02f) << "standing on the floor";
    Vector3 spot = start + Vector3(0.5f, 0, 3);
    // The feet may have settled slightly off zero, so the target height is set to the floor's
    // surface instead of being taken from them.
    spot.y = 0.0f;
    AimAt(spot);
    // Added only now, so the first step below yields exactly two lines: one from the update and
    // one from the late update.
    auto& probe = scene.CreateObject("Probe").AddComponent<RigProbe>();
    probe.rig = &rig;

    right->Set(xr::CommonUsages::primary2DAxis, Vector2(0, 0.9f));
    Step();
    EXPECT_EQ(probe.states, (Lines{"update ray off, teleport on", "late ray off, teleport on"}));
    EXPECT_TRUE(unit->teleporting);
    Step(5);  // the teleport ray now aims and holds its selection
    EXPECT_EQ(teleports, 0);
    ExpectNear(rig.character->Feet(), start, 0.02f, "aiming moves nothing");

    // Cleared so that index 0 below belongs to the frame in which the stick is released.
    probe.states.clear();
    probe.feetInUpdate.clear();
    right->Set(xr::CommonUsages::primary2DAxis, Vector2(0, 0));
    Step();
    EXPECT_EQ(teleports, 1);
    ExpectNear(probe.feetInUpdate.at(0), spot, 0.02f, "moved within the frame's per-frame pass");
    // The pointing ray is back at once; the teleport ray goes off right after the pass.
    EXPECT_EQ(probe.states, (Lines{"update ray on, teleport on", "late ray on, teleport off"}));
    EXPECT_FALSE(unit->teleporting);

    // Further frames show that the physics does not pull the body back and that the released stick
    // starts no second teleport.
    Step(30);
    ExpectNear(rig.character->Feet(), spot, 0.02f, "and stays there");
    EXPECT_EQ(teleports, 1);
    EXPECT_EQ(log.lines.size(), 0u);
}

// Aiming and teleporting are frame-by-frame work: once a first aim has warmed the buffers up,
// a whole aim, teleport and switch back allocates nothing.
TEST_F(TeleportOnPlayerRigTest, AnAimAndTeleportAllocateNothingOnceWarm) {
    // The target is taken from the current feet, 2 m further along z on each call, so the same
    // steps can be repeated from wherever the last teleport ended.
    auto aimAndTeleport = [&](float sideways) {
        Vector3 feet = rig.character->Feet();
        AimAt(Vector3(feet.x + sideways, 0.0f, feet.z + 2.0f));
        right->Set(xr::CommonUsages::primary2DAxis, Vector2(0, 0.9f));
        Step(4);
        right->Set(xr::CommonUsages::primary2DAxis, Vector2(0, 0));
        Step(3);
    };
    aimAndTeleport(0.5f);
    aimAndTeleport(-0.5f);
    // Makes sure that both warm-up runs really teleported, one to each side, before anything is
    // measured.
    ASSERT_EQ(teleports, 2);
    std::size_t allocations = 0;
    {
        // The block limits counting to the one run. The result is copied out so that the
        // expectations are evaluated after the counter is gone.
        testing_support::AllocationCounter counter;
        aimAndTeleport(0.5f);
        allocations = counter.Count();
    }
    // Without this a run that failed to teleport could pass by simply doing nothing.
    EXPECT_EQ(teleports, 3);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
