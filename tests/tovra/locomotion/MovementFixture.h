#pragma once
// A character for the movement and turning units' tests: the XR motion unit (acceleration off
// unless a test turns it on), no driver, so nothing but the unit under test moves or turns the
// character, a simulated right controller whose stick and buttons the test sets, and a probe in
// the animation slot that notes, after the player, motion, driver and facing passes of each
// frame, whether the motion unit got a request and where it left the move direction.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/UnitAnimation.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace locomotion_testing {

inline constexpr auto kRightHand =
    xr::InputDeviceCharacteristics::HeldInHand | xr::InputDeviceCharacteristics::Controller |
    xr::InputDeviceCharacteristics::TrackedDevice | xr::InputDeviceCharacteristics::Right;

struct ProbedFrame {
    bool requested = false;
    bool jumpRequested = false;
    engine::Vector3 moveDirection{0.0f};
};

class MotionProbe : public characters::UnitAnimation {
public:
    void OnUpdate() override {
        characters::UnitAnimation::OnUpdate();
        const characters::UnitMotion* motion = Character()->Motion();
        if (motion != nullptr) {
            frames.push_back(
                {motion->HasHeldRequest(), motion->IsJumpRequested(), motion->MoveDirection()});
        }
    }
    std::vector<ProbedFrame> frames;
};

class MovementFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        xr::InputDevices::Of(scene).Simulated().Clear();
        right = &xr::InputDevices::Of(scene).Simulated().Connect("Right Controller", kRightHand);
        scene.GetClock().SetFixedDeltaTime(kFrame);
    }
    void TearDown() override { xr::InputDevices::Of(scene).Simulated().Clear(); }

    // The character is complete before it wakes, as in a loaded scene. The first frame only lets
    // the controller inputs find their device.
    characters::Character& MakeCharacter(std::unique_ptr<characters::UnitPlayer> player,
                                         std::unique_ptr<characters::UnitFacing> facing = nullptr,
                                         engine::Quaternion rotation = engine::maths::Identity()) {
        {
            auto batch = scene.BatchCreation();
            engine::GameObject& object = scene.CreateObject("Player");
            object.GetTransform().SetRotation(rotation);
            character = &object.AddComponent<characters::Character>();
            character->isPlayer = true;
            auto motionUnit = std::make_unique<tovra::UnitMotionControllerXR>();
            motionUnit->SetUseAcceleration(false);
            motion = motionUnit.get();
            character->SetMotion(std::move(motionUnit));
            character->SetDriver(nullptr);
            if (player) {
                character->SetPlayer(std::move(player));
            }
            character->SetFacing(std::move(facing));
            auto probeUnit = std::make_unique<MotionProbe>();
            probe = probeUnit.get();
            character->SetAnimation(std::move(probeUnit));
        }
        Frames(1);
        probe->frames.clear();
        // Room for any test's frames, so that probing allocates nothing while a test counts.
        probe->frames.reserve(1024);
        return *character;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Step(kFrame);
        }
    }
    void Stick(float x, float y) { right->Set(xr::CommonUsages::primary2DAxis, {x, y}); }
    void Button(xr::InputFeatureUsage<bool> usage, bool down) { right->Set(usage, down); }
    // Down for one frame, then up for one.
    void Press(xr::InputFeatureUsage<bool> usage) {
        Button(usage, true);
        Frames(1);
        Button(usage, false);
        Frames(1);
    }
    engine::Transform& Root() { return character->GetTransform(); }
    const ProbedFrame& LastFrame() const { return probe->frames.back(); }

    engine::LogCapture log;
    engine::Scene scene;
    xr::SimulatedDevice* right = nullptr;
    characters::Character* character = nullptr;
    tovra::UnitMotionControllerXR* motion = nullptr;
    MotionProbe* probe = nullptr;
};

// Compares rotations as rotations (q and -q alike).
inline ::testing::AssertionResult SameRotation(engine::Quaternion actual,
                                               engine::Quaternion expected,
                                               float tolerance = 1e-5f) {
    float dot = std::abs(glm::dot(actual, expected));
    if (1.0f - dot <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rotation (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
           << ") is not (" << expected.w << ", " << expected.x << ", " << expected.y << ", "
           << expected.z << ")";
}

inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected,
                                       float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace locomotion_testing
