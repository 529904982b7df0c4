#pragma once
// Fixture of the controller-input tests: a scene, its simulated device registry with hand
// controllers connected on demand, and input slots started with the scene as their context, as
// a unit starts its own.

#include <gtest/gtest.h>

#include "tovra/platform/characters/InputContext.h"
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
    xr::SimulatedDeviceRegistry& Registry() { return xr::InputDevices::Of(scene).Simulated(); }
    xr::SimulatedDevice& ConnectRight(const char* name = "Right Controller") {
        return Registry().Connect(name, kRightHand);
    }
    xr::SimulatedDevice& ConnectLeft(const char* name = "Left Controller") {
        return Registry().Connect(name, kLeftHand);
    }

    // The slot (a button, float or vector input property) started in the fixture's scene.
    template <class Property>
    Property Started(Property property) {
        property.OnStartup(characters::InputContext{&scene});
        return property;
    }

    engine::Scene scene;
    // What a unit of the scene gives its sources.
    characters::InputContext context{&scene};
};

}  // namespace tovra::testing
