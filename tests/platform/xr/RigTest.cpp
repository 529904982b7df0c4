/*
 * Checks how the player rig's components turn simulated device state into transforms and input
 * states. A test connects devices to the fixture's registry, sets poses or feature values on them,
 * and calls Step so that the components take those values up before it looks at the results.
 * BuildRig makes the hierarchy that several tests share and leaves the camera without a pose
 * driver, so that a test can place it by hand. The last test needs no scene: it passes a
 * component's settings through a visitor that records one flag list and then loads another.
 */
#include <vector>

#include "tests/platform/xr/XRTestSupport.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/TrackedPoseDriver.h"
#include "tovra/platform/xr/XROrigin.h"

namespace xr {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::kHeadset;
using testing::kLeftController;
using testing::kRightController;
using C = InputDeviceCharacteristics;

// Compares axis by axis, so a failure shows which coordinate is off; the tolerance bounds each
// axis separately, not the distance.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Remembers where the camera stood when an ordinary component's Update ran.
class CameraProbe : public engine::Component {
public:
    // Must be set before the first Step, because Update dereferences it unchecked.
    engine::Transform* camera = nullptr;
    Vector3 seen{0.0f};
    void Update() override { seen = camera->Position(); }
};

// The pointers refer to objects that live in the fixture's scene and stay null until a test calls
// BuildRig, so a test that uses them has to call it first.
class RigTest : public testing::XRFixture {
protected:
    // Rig / Camera Offset / Main Camera, like a scene's player rig.
    void BuildRig() {
        rig = &scene.CreateObject("Rig");
        offset = &scene.CreateObject("Camera Offset", &rig->GetTransform());
        camera = &scene.CreateObject("Main Camera", &offset->GetTransform());
        origin = &rig->AddComponent<XROrigin>();
        origin->m_CameraFloorOffsetObject = offset;
        origin->m_Camera = camera;
    }

    engine::GameObject* rig = nullptr;
    engine::GameObject* offset = nullptr;
    engine::GameObject* camera = nullptr;
    XROrigin* origin = nullptr;
};

TEST_F(RigTest, PoseDriverPutsThePoseUnderTheParentBeforeOtherUpdates) {
    SimulatedDevice& headset = Registry().Connect("Headset", kHeadset);
    BuildRig();
    // Moving the rig and lifting the offset object separates the camera's local pose from its
    // world pose, so the checks below can tell which of the two the driver wrote.
    rig->GetTransform().SetPosition(Vector3(10, 0, 0));
    origin->SetCameraYOffset(1.0f);
    // The probe is made first, so only the execution order puts the driver before it.
    auto& probe = scene.CreateObject("Probe").AddComponent<CameraProbe>();
    probe.camera = &camera->GetTransform();
    auto& driver = camera->AddComponent<TrackedPoseDriver>();

    headset.SetPose(Vector3(0, 0.6f, 0.5f), engine::maths::Euler(0, 90, 0));
    Step();
    ExpectNear(camera->GetTransform().LocalPosition(), Vector3(0, 0.6f, 0.5f));
    // World position seen by the probe in the same frame: x is the rig's 10, y is the offset 1.0
    // plus the pose's 0.6. An older value here would mean the driver ran after the probe.
    ExpectNear(probe.seen, Vector3(10, 1.6f, 0.5f));
    EXPECT_NEAR(engine::maths::Yaw(camera->GetTransform().Rotation()), 90.0f, 1e-3f);

    // With rotation only, the new pose's height of 0.2 must be ignored while its yaw of 45 is
    // taken, so the position expected below is still the one from the first step.
    driver.m_TrackingType = TrackingType::RotationOnly;
    headset.SetPose(Vector3(0, 0.2f, 0), engine::maths::Euler(0, 45, 0));
    Step();
    ExpectNear(camera->GetTransform().LocalPosition(), Vector3(0, 0.6f, 0.5f));
    EXPECT_NEAR(engine::maths::Yaw(camera->GetTransform().LocalRotation()), 45.0f, 1e-3f);

    // The headset goes away: the camera stays where it was last seen.
    driver.m_TrackingType = TrackingType::RotationAndPosition;
    Registry().Disconnect(headset);
    Step();
    ExpectNear(camera->GetTransform().LocalPosition(), Vector3(0, 0.6f, 0.5f));
    EXPECT_NEAR(engine::maths::Yaw(camera->GetTransform().LocalRotation()), 45.0f, 1e-3f);

    // A headset connecting later is picked up.
    Registry().Connect("Headset", kHeadset).SetPose(Vector3(0, 1, 0), engine::maths::Identity());
    Step();
    ExpectNear(camera->GetTransform().LocalPosition(), Vector3(0, 1, 0));
}

TEST_F(RigTest, OffsetObjectHeightFollowsTheCameraOffset) {
    BuildRig();
    offset->GetTransform().SetLocalPosition(Vector3(0.5f, 0, -0.5f));
    Step();
    // 1.1176 is the height used when no test code has set one. Only y is driven; the x and z set
    // by hand have to survive.
    ExpectNear(offset->GetTransform().LocalPosition(), Vector3(0.5f, 1.1176f, -0.5f));

    origin->SetCameraYOffset(0.85f);  // at once, not at the next frame
    ExpectNear(offset->GetTransform().LocalPosition(), Vector3(0.5f, 0.85f, -0.5f));

    origin->m_CameraYOffset = 0.9f;  // a direct write is taken up by the next frame
    Step();
    EXPECT_FLOAT_EQ(offset->GetTransform().LocalPosition().y, 0.9f);

    // In Floor mode the offset object drops from 0.9 to 0 within the call, with no step between.
    origin->SetRequestedTrackingOriginMode(TrackingOriginMode::Floor);
    EXPECT_FLOAT_EQ(offset->GetTransform().LocalPosition().y, 0.0f);

    // A lift set by code comes on top, at once, and stays through a new camera offset.
    origin->SetRequestedTrackingOriginMode(TrackingOriginMode::Device);
    origin->SetCameraOffsetLift(0.3f);
    // Going back to Device mode brings 0.9 back, so Floor mode must leave the stored offset alone
    // instead of overwriting it with 0.
    EXPECT_FLOAT_EQ(offset->GetTransform().LocalPosition().y, 0.9f + 0.3f);
    origin->SetCameraYOffset(1.0f);
    Step();
    EXPECT_FLOAT_EQ(offset->GetTransform().LocalPosition().y, 1.0f + 0.3f);
    // The lift is kept apart from the offset: the object stands at 1.3 while the getter still
    // reports 1.0.
    EXPECT_FLOAT_EQ(origin->CameraYOffset(), 1.0f);
}

TEST_F(RigTest, OriginMovesAndTurnsAboutTheCameraFloorPoint) {
    BuildRig();
    rig->GetTransform().SetPositionAndRotation(Vector3(1, 0, 1), engine::maths::Euler(0, 30, 0));
    origin->SetCameraYOffset(1.2f);
    // The camera is off the rig's centre, pitched and yawed, so that moving or turning the rig
    // about its own position would miss the expected points.
    camera->GetTransform().SetLocalPositionAndRotation(Vector3(0.3f, 0.4f, -0.2f),
                                                       engine::maths::Euler(20, 15, 0));
    origin->MoveCameraFloorPointTo(Vector3(4, 0.5f, 6));
    ExpectNear(origin->CameraFloorWorldPosition(), Vector3(4, 0.5f, 6));
    // The camera is straight above that point at its height above the origin.
    ExpectNear(camera->GetTransform().Position(), Vector3(4, 0.5f + 1.6f, 6));

    // Facing -x is a yaw of 270, not -90, in the range Yaw reports here. The floor point is
    // checked again because the turn has to pivot on it, which means the rig itself changes
    // position.
    origin->MatchCameraForward(Vector3(-1, 0, 0));
    ExpectNear(origin->CameraFloorWorldPosition(), Vector3(4, 0.5f, 6));
    EXPECT_NEAR(engine::maths::Yaw(camera->GetTransform().Rotation()), 270.0f, 1e-2f);
}

TEST_F(RigTest, ControllerReadsItsHandsDeviceIntoInteractionInputs) {
    SimulatedDevice& left = Registry().Connect("Left", kLeftController);
    SimulatedDevice& right = Registry().Connect("Right", kRightController);
    BuildRig();
    auto& hand = scene.CreateObject("Right Hand", &offset->GetTransform());
    auto& controller = hand.AddComponent<ActionBasedController>();
    // Both controllers carry the Controller flag, so it is the Right flag that singles out the
    // device.
    controller.m_DeviceCharacteristics = C::Controller | C::Right;
    controller.m_SelectAction = {FeatureUsage::Grip, 0.6f};
    controller.m_ActivateAction = {FeatureUsage::TriggerButton, 0.5f};
    controller.m_TeleportSelectAction = {FeatureUsage::Primary2DAxis, 0.5f};

    left.Set(CommonUsages::grip, 1.0f);  // the other hand must not count
    left.SetPose(Vector3(-1, 0, 0), engine::maths::Identity());
    right.SetPose(Vector3(0.2f, -0.3f, 0.4f), engine::maths::Euler(0, -90, 0));
    Step();
    ExpectNear(hand.GetTransform().LocalPosition(), Vector3(0.2f, -0.3f, 0.4f));
    // The left grip stands at 1.0, well over the 0.6 threshold, so an active state here would mean
    // the wrong hand was read.
    EXPECT_FALSE(controller.SelectInteractionState().active);

    // One step's inputs, then the states expected after it. selectDown and selectUp are true only
    // in the frame where select changes.
    struct Frame {
        float grip;
        bool trigger;
        Vector2 stick;
        bool select, selectDown, selectUp, activate, teleport;
    };
    // The rows run in order and build on each other: row three is still held, so selectDown is
    // false again, and row four is the release. Reaching a threshold counts as pressed, as with
    // grip 0.6. The stick is judged by its length in any direction: (0.3, 0.4) has length 0.5 and
    // passes, (0.3, 0.3) is about 0.42 and fails, and (0, -0.8) passes although it points back.
    const Frame frames[] = {
        {0.59f, false, Vector2(0.3f, 0.3f), false, false, false, false, false},
        {0.6f, true, Vector2(0.3f, 0.4f), true, true, false, true, true},
        {0.9f, true, Vector2(0.0f, -0.8f), true, false, false, true, true},
        {0.1f, false, Vector2(0.49f, 0.0f), false, false, true, false, false},
    };
    for (const Frame& frame : frames) {
        right.Set(CommonUsages::grip, frame.grip);
        right.Set(CommonUsages::triggerButton, frame.trigger);
        right.Set(CommonUsages::primary2DAxis, frame.stick);
        Step();
        SCOPED_TRACE(frame.grip);
        const InteractionState& select = controller.SelectInteractionState();
        EXPECT_EQ(select.active, frame.select);
        EXPECT_EQ(select.activatedThisFrame, frame.selectDown);
        EXPECT_EQ(select.deactivatedThisFrame, frame.selectUp);
        // The value is the raw grip even when the action is not active, as with 0.1 in the last
        // row.
        EXPECT_FLOAT_EQ(select.value, frame.grip);
        EXPECT_EQ(controller.ActivateInteractionState().active, frame.activate);
        EXPECT_EQ(controller.TeleportInteractionState().active, frame.teleport);
    }

    // Switched off while held: no stale press when it comes back with the button up.
    right.Set(CommonUsages::grip, 1.0f);
    Step();
    hand.SetActive(false);
    // No Step comes between, so the deactivation itself has to clear the held state.
    EXPECT_FALSE(controller.SelectInteractionState().active);
}

TEST_F(RigTest, ControllerHapticImpulseReachesItsDevice) {
    SimulatedDevice& left = Registry().Connect("Left", kLeftController);
    SimulatedDevice& right = Registry().Connect("Right", kRightController);
    auto& controller = scene.CreateObject("Left Hand").AddComponent<ActionBasedController>();
    controller.m_DeviceCharacteristics = C::HeldInHand | C::Left;
    // Moves the clock on before the impulse, so that its time stamp can be checked: 45 steps of
    // 1/90 s make the 0.5 s expected below.
    Step(45);

    EXPECT_TRUE(controller.SendHapticImpulse(0.7f, 0.25f));
    ASSERT_EQ(left.HapticImpulses().size(), 1u);
    EXPECT_FLOAT_EQ(left.HapticImpulses()[0].amplitude, 0.7f);
    EXPECT_FLOAT_EQ(left.HapticImpulses()[0].duration, 0.25f);
    EXPECT_NEAR(left.HapticImpulses()[0].time, 0.5, 1e-6);
    EXPECT_TRUE(right.HapticImpulses().empty());

    Registry().Disconnect(left);
    EXPECT_FALSE(controller.SendHapticImpulse(0.7f, 0.25f));
    // The device object is still read after its disconnection. The count stays at 1 because the
    // refused impulse must not be recorded.
    EXPECT_EQ(left.HapticImpulses().size(), 1u);
}

// Writes the characteristics list out, then loads another list back, as the scene writer and
// loader do with their own visitors.
class CharacteristicsVisitor : public engine::SettingsVisitor {
public:
    std::vector<std::string> written;
    std::vector<int> toLoad;
    bool loading = false;
    // Next entry of toLoad to hand out. It is not reset, so one visitor can load a list once.
    int index = 0;

    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, engine::Vector2&) override {}
    void Value(const char*, engine::Vector3&) override {}
    void Value(const char*, engine::Quaternion&) override {}
    void Value(const char*, engine::Color&) override {}
    void Value(const char*, engine::LayerMask&) override {}
    void EnumValue(const char* name, int& value, const engine::EnumDescription& d) override {
        // List elements arrive without a name, while ordinary enum fields have one; this test
        // tells them apart.
        if (name != nullptr) {
            return;  // only list elements matter here
        }
        if (loading) {
            value = toLoad[index++];
        } else {
            written.emplace_back(d.NameOf(value));
        }
    }
    void Reference(const char*, engine::ReferenceAccess&) override {}
    void OwnedObject(const char*, engine::ObjectSlotAccess&) override {}
    void Record(const char*, engine::RecordAccess&) override {}
    void List(const char* name, engine::ListAccess& list) override {
        if (std::string(name) != "m_DeviceCharacteristics") {
            return;
        }
        if (loading) {
            // The list must get its new length before the loop, which visits list.Size() elements
            // and takes one toLoad entry for each.
            list.Resize(toLoad.size());
        }
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, *this);
        }
    }
};

TEST_F(RigTest, CharacteristicsAreStoredAsFlagNames) {
    TrackedPoseDriver driver;
    driver.m_DeviceCharacteristics = C::HeldInHand | C::Controller | C::Left;
    CharacteristicsVisitor visitor;
    driver.DescribeSettings(visitor);
    // The combined mask is split into one element per flag, each stored by name.
    EXPECT_EQ(visitor.written, (std::vector<std::string>{"HeldInHand", "Controller", "Left"}));

    visitor.loading = true;
    visitor.toLoad = {static_cast<int>(C::Right), static_cast<int>(C::TrackedDevice)};
    driver.DescribeSettings(visitor);
    // Exact equality also shows that loading replaces the old flags; merging would leave
    // HeldInHand, Controller and Left set.
    EXPECT_EQ(driver.m_DeviceCharacteristics, C::Right | C::TrackedDevice);
}

}  // namespace
}  // namespace xr
