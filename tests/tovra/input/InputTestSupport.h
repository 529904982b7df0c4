#pragma once
// Fixture of the controller-input tests: a scene, and a clean simulated device registry with
// hand controllers connected on demand.

#include <gtest/gtest.h>

#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace tovra::testing {

inline constexpr auto kRightHand =
    xr::InputDeviceCharacteristics::HeldInHand | xr::InputDeviceCharacteristics::Controller |
    xr::InputDeviceCharacteristics::TrackedDevice | xr::InputDeviceCharacteristics::Right;
inline constexpr auto kLeftHand =
    xr::InputDeviceCharacteristics::HeldInHand | xr::InputDeviceCharacteristics::Controller |
    xr::InputDeviceCharacteristics::TrackedDevice | xr::InputDeviceCharacteristics::Left;

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        xr::InputDevices::SetBackend(nullptr);
        Registry().Clear();
    }
    void TearDown() override { Registry().Clear(); }

    static xr::SimulatedDeviceRegistry& Registry() {
        return xr::SimulatedDeviceRegistry::Instance();
    }
    static xr::SimulatedDevice& ConnectRight(const char* name = "Right Controller") {
        return Registry().Connect(name, kRightHand);
    }
    static xr::SimulatedDevice& ConnectLeft(const char* name = "Left Controller") {
        return Registry().Connect(name, kLeftHand);
    }

    engine::Scene scene;
};

}  // namespace tovra::testing
