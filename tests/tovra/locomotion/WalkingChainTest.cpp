// The whole road of a thumbstick push on a real floor: simulated stick -> joystick input value
// -> standard movement -> XR motion unit -> rigid-body driver -> physics, with snap turning
// about the tracked head.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/tovra/locomotion/MovementFixture.h"
#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/platform/characters/GetGameObjectInstance.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace {

// Serves as both the frame and the physics step, so 90 frames make one second of movement.
constexpr float kFrame = 1.0f / 90.0f;
constexpr auto kLeftHand =
    xr::InputDeviceCharacteristics::HeldInHand | xr::InputDeviceCharacteristics::Controller |
    xr::InputDeviceCharacteristics::TrackedDevice | xr::InputDeviceCharacteristics::Left;

// Heading in degrees about the vertical: 0 along +z, 90 along +x. The height is ignored, so a
// slope does not change the result.
float HeadingOf(engine::Vector3 v) {
    return std::atan2(v.x, v.z) * engine::maths::kRadiansToDegrees;
}

class WalkingChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = xr::InputDevices::Of(scene).Simulated();
        registry.Clear();
        headset = &registry.Connect("Head", xr::InputDeviceCharacteristics::HeadMounted);
        right = &registry.Connect("Right Controller", locomotion_testing::kRightHand);
        scene.GetClock().SetFixedDeltaTime(kFrame);
        engine::GameObject& floor = scene.CreateObject("Floor");
        // The box is 1 thick and centred at -0.5, which puts its top at height 0. At 200 wide it
        // reaches 100 to each side, far more than these walks cover.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<physics::BoxCollider>().SetSize({200, 1, 200});

        tovra::PlayerRigOptions options;
        auto walking = std::make_unique<tovra::UnitPlayerXRStandardMovement>();
        // Kept before the units move into the options, because their references can only be filled
        // in after the rig has been built.
        walk = walking.get();
        auto turning = std::make_unique<tovra::UnitFacingXRSnapTurn>();
        snap = turning.get();
        options.player = std::move(walking);
        options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
        options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
        options.facing = std::move(turning);
        rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));

        // Walking follows the head, and the snap turns about it too; a test can replace the pivot
        // afterwards.
        walk->directionController.Reset(rig.head);
        auto pivot = std::make_unique<characters::GetGameObjectInstance>();
        pivot->m_GameObject.Reset(&rig.head->GetGameObject());
        snap->pivot = characters::PropertyGetGameObject(std::move(pivot));
    }
    void TearDown() override { xr::InputDevices::Of(scene).Simulated().Clear(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Step(kFrame);
        }
    }
    void Stick(float x, float y) { right->Set(xr::CommonUsages::primary2DAxis, {x, y}); }
    // Where the feet go over a second of full forward stick, after two to get going: the snap's
    // push on the same stick leaves a sideways speed that the drag takes off meanwhile.
    engine::Vector3 WalkForward() {
        Stick(0, 1);
        // Two seconds to reach a steady speed, then one second measured: the distance covered in
        // that second equals the speed. The two seconds at rest afterwards bring the body to a
        // stop for whatever follows.
        Frames(180);
        const engine::Vector3 from = rig.character->Feet();
        Frames(90);
        const engine::Vector3 travelled = rig.character->Feet() - from;
        Stick(0, 0);
        Frames(180);
        return travelled;
    }
    // One frame pushed and one at rest. The frame at rest lets the next push count as a new turn,
    // so two calls turn twice.
    void SnapPush(float x) {
        Stick(x, 0);
        Frames(1);
        Stick(0, 0);
        Frames(1);
    }

    engine::LogCapture log;
    engine::Scene scene;
    xr::SimulatedDevice* headset = nullptr;
    xr::SimulatedDevice* right = nullptr;
    tovra::PlayerRig rig;
    tovra::UnitPlayerXRStandardMovement* walk = nullptr;
    tovra::UnitFacingXRSnapTurn* snap = nullptr;
};

TEST_F(WalkingChainTest, WalksAlongTheHeadsFlattenedForwardAndSnapsBy15Degrees) {
    // Looking 30 degrees to the right and down at the floor.
    headset->SetRotation(engine::maths::Euler(35, 30, 0));
    Frames(90);

    engine::Vector3 travelled = WalkForward();
    // The head's pitch of 35 degrees does not count, only its turn of 30.
    EXPECT_NEAR(HeadingOf(travelled), 30.0f, 1.0f);
    EXPECT_NEAR(travelled.y, 0.0f, 0.01f) << "on the floor";
    EXPECT_NEAR(glm::length(travelled), 4.0f, 0.2f) << "at the motion unit's speed";

    SnapPush(0.8f);
    // The root turned by 15. The head's own 30 comes on top, so the walk that follows heads for
    // 45.
    EXPECT_NEAR(HeadingOf(rig.root->GetTransform().Forward()), 15.0f, 0.01f);
    travelled = WalkForward();
    EXPECT_NEAR(HeadingOf(travelled), 45.0f, 1.0f);

    SnapPush(-0.8f);
    SnapPush(-0.8f);
    // Two turns left from 15 give 15 - 30 = -15, and with the head's 30 the walk heads for 15.
    EXPECT_NEAR(HeadingOf(rig.root->GetTransform().Forward()), -15.0f, 0.01f);
    travelled = WalkForward();
    EXPECT_NEAR(HeadingOf(travelled), 15.0f, 1.0f);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

TEST_F(WalkingChainTest, ASnapAboutTheHandMovesTheBodyOnTheCircleAndItStaysThere) {
    auto hand = std::make_unique<characters::GetGameObjectInstance>();
    hand->m_GameObject.Reset(&rig.rightHand->GetGameObject());
    // Replaces the head as pivot, so the body itself has to move when it turns.
    snap->pivot = characters::PropertyGetGameObject(std::move(hand));
    // Walking on the other hand's stick, so that the turning push does not walk as well.
    auto leftStick = std::make_unique<tovra::InputValueXRControllerJoystick>();
    leftStick->controller = tovra::WhichController::Left;
    walk->movementInput = characters::InputPropertyVector2(std::move(leftStick));
    xr::InputDevices::Of(scene).Simulated().Connect("Left Controller", kLeftHand);
    // Off to the side and in front, 0.5 from the tracking origin as seen from above. At that
    // distance a 15 degree turn shifts the body by 2 * 0.5 * sin 7.5 = 0.13, enough to measure.
    right->SetPosition({0.3f, -0.4f, 0.4f});
    Frames(90);
    // Both positions are taken before the turn, as the hand may move along with the rig once it
    // turns.
    const engine::Vector3 point = rig.rightHand->GetTransform().Position();
    const engine::Vector3 before = rig.root->GetTransform().Position();

    Stick(0.8f, 0);
    Frames(1);
    // Turns the offset from hand to body by 15 degrees about the vertical and adds it back to the
    // hand. The height is the same before and after, so only x and z are compared.
    const engine::Vector3 expected =
        point + engine::maths::AngleAxis(15.0f, engine::maths::kUp) * (before - point);
    const engine::Vector3 after = rig.root->GetTransform().Position();
    ASSERT_GT(glm::length(after - before), 0.05f) << "the hand stands off the body's axis";
    EXPECT_NEAR(after.x, expected.x, 1e-3f);
    EXPECT_NEAR(after.z, expected.z, 1e-3f);
    Stick(0, 0);
    // A second of physics with the stick at rest: a driver still holding the old position would
    // draw the body back in that time. The tolerance is wider than right after the turn, to leave
    // room for settling.
    Frames(90);
    const engine::Vector3 settled = rig.root->GetTransform().Position();
    EXPECT_NEAR(settled.x, expected.x, 0.01f) << "the body is not pulled back";
    EXPECT_NEAR(settled.z, expected.z, 0.01f);
    EXPECT_NEAR(HeadingOf(rig.root->GetTransform().Forward()), 15.0f, 0.01f);
}

}  // namespace
