#pragma once
// Shared fixture of the XR tests: a scene, its simulated device registry (stamped with the
// scene's clock), and a stepper at 90 frames a second.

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
    SimulatedDeviceRegistry& Registry() { return Devices().Simulated(); }
    InputDevices& Devices() { return InputDevices::Of(scene); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(1.0f / 90.0f);
        }
    }

    engine::Scene scene;
};

}  // namespace xr::testing
