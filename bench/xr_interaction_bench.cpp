// One frame of a player's hands among many interactables: controllers read their devices, and
// the interaction manager runs a ray and a touch interactor per hand.

#include <benchmark/benchmark.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRInteractionManager.h"
#include "tovra/platform/xr/XRRayInteractor.h"
#include "tovra/platform/xr/XRSimpleInteractable.h"

namespace {

using C = xr::InputDeviceCharacteristics;

// The argument is the side of a square grid, so the number of interactables grows with its square:
// 4, 16 and 48 give 16, 256 and 2,304 boxes.
void InteractionFrame(benchmark::State& state) {
    engine::Scene scene;
    auto& registry = xr::InputDevices::Of(scene).Simulated();
    scene.CreateObject("Interaction").AddComponent<xr::XRInteractionManager>();
    const int side = static_cast<int>(state.range(0));
    for (int x = 0; x < side; ++x) {
        for (int z = 0; z < side; ++z) {
            auto& box = scene.CreateObject("Box");
            // Centres the grid on x and starts it 2 m ahead at the height of the hands: a side of
            // 4 covers x from -2 to 1 and z from 2 to 5. The boxes are 0.3 wide and 1 apart, which
            // leaves gaps between them.
            box.GetTransform().SetPosition(engine::Vector3(x - side / 2, 1.0f, 2.0f + z));
            box.AddComponent<physics::BoxCollider>().SetSize(engine::Vector3(0.3f));
            box.AddComponent<xr::XRSimpleInteractable>();
        }
    }
    const C sides[] = {C::Left, C::Right};
    for (C side : sides) {
        xr::SimulatedDevice& device =
            registry.Connect("Hand", C::HeldInHand | C::Controller | side);
        device.SetPose(engine::Vector3(side == C::Left ? -0.2f : 0.2f, 1.0f, 0.0f),
                       engine::maths::Euler(5, 0, 0));
        auto& hand = scene.CreateObject("Hand");
        // Names the side, so that each controller's wanted flags fit only one of the two devices.
        // The flags are a subset of the device's own, and are set before the first step.
        hand.AddComponent<xr::ActionBasedController>().m_DeviceCharacteristics =
            C::Controller | side;
        scene.CreateObject("Ray", &hand.GetTransform()).AddComponent<xr::XRRayInteractor>();
        scene.CreateObject("Direct", &hand.GetTransform()).AddComponent<xr::XRDirectInteractor>();
    }
    // An untimed first frame takes the start-up work of the new components.
    scene.Step(1.0f / 90.0f);
    for (auto _ : state) {
        scene.Step(1.0f / 90.0f);
    }
    // One item is one whole frame, whatever the grid size, so the item rate reads as frames per
    // second.
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(InteractionFrame)->Arg(4)->Arg(16)->Arg(48);

}  // namespace
