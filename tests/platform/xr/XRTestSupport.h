#pragma once
// Shared fixture of the XR tests: a scene, a clean simulated device registry stamped with the
// scene's clock, and a stepper at 90 frames a second.

#include <gtest/gtest.h>

#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace xr::testing {

inline constexpr auto kRightController =
    InputDeviceCharacteristics::HeldInHand | InputDeviceCharacteristics::Controller |
    InputDeviceCharacteristics::TrackedDevice | InputDeviceCharacteristics::Right;
inline constexpr auto kLeftController =
    InputDeviceCharacteristics::HeldInHand | InputDeviceCharacteristics::Controller |
    InputDeviceCharacteristics::TrackedDevice | InputDeviceCharacteristics::Left;
inline constexpr auto kHeadset =
    InputDeviceCharacteristics::HeadMounted | InputDeviceCharacteristics::TrackedDevice;

class XRFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Registry().Clear();
        InputDevices::SetBackend(nullptr);
        Registry().SetTimeSource([this] { return scene.GetClock().PreciseTime(); });
    }
    void TearDown() override { Registry().Clear(); }

    static SimulatedDeviceRegistry& Registry() { return SimulatedDeviceRegistry::Instance(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(1.0f / 90.0f);
        }
    }

    engine::Scene scene;
};

}  // namespace xr::testing
