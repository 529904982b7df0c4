// The hands' costs: one hover entered and exited through a hand's bridge to the character's
// interaction part, and one frame of a built player rig on a floor while the teleport movement
// points (stick idle) or aims (stick pushed, teleport ray on).

#include <benchmark/benchmark.h>

#include <memory>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRTeleportMovement.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"
#include "tovra/platform/xr/TeleportationArea.h"
#include "tovra/platform/xr/XRDirectInteractor.h"
#include "tovra/platform/xr/XRRayInteractor.h"
#include "tovra/platform/xr/XRSimpleInteractable.h"

namespace {

using C = xr::InputDeviceCharacteristics;

// An interactive that only reports its object's position; Interact and Stop are empty, so no work
// of its own enters the measured hover cost.
class Lever : public engine::Component, public characters::IInteractive {
public:
    engine::Vector3 InteractivePosition() const override { return GetTransform().Position(); }
    void Interact(characters::Character*) override {}
    void Stop() override {}
};

// Arg: components on the hovered object before its interactive (the bridge looks it up).
void BridgeHoverEnterExit(benchmark::State& state) {
    engine::Scene scene;
    // Held by pointer so that the batch can be ended in mid-function. The reset below comes once
    // the bridge's references and the lever's components are all in place, and before the timed
    // loop.
    auto batch = std::make_unique<engine::Scene::CreationBatch>(scene);
    auto& character = scene.CreateObject("Player").AddComponent<tovra::XRCharacter>();
    auto& hand = scene.CreateObject("Hand");
    auto& ray = scene.CreateObject("Ray", &hand.GetTransform()).AddComponent<xr::XRRayInteractor>();
    auto& direct =
        scene.CreateObject("Direct", &hand.GetTransform()).AddComponent<xr::XRDirectInteractor>();
    auto& bridge = hand.AddComponent<tovra::TovraInteractorManager>();
    bridge.rayInteractor.Reset(&ray);
    bridge.directInteractor.Reset(&direct);
    bridge.character.Reset(&character);
    auto& thing = scene.CreateObject("Lever");
    auto& interactable = thing.AddComponent<xr::XRSimpleInteractable>();
    // The fillers go between the interactable and the Lever. With an argument of 8 the object gets
    // the interactable, eight colliders and then the Lever, which is always added last.
    for (int i = 0; i < state.range(0); ++i) {
        thing.AddComponent<physics::BoxCollider>();
    }
    thing.AddComponent<Lever>();
    batch.reset();
    int focused = 0;
    // Counts focus events through a reference to the local; the count is handed to DoNotOptimize
    // after the loop and is not reported.
    character.Interaction().EventFocus.Add([&](characters::Character*, characters::IInteractive*,
                                               tovra::InteractionSource) { ++focused; });

    // Both argument objects are filled once and name the same ray and interactable, so each exit
    // matches the enter before it and the loop times only the two events.
    xr::HoverEnterEventArgs enter;
    enter.interactorObject = &ray;
    enter.interactableObject = &interactable;
    xr::HoverExitEventArgs exit;
    exit.interactorObject = &ray;
    exit.interactableObject = &interactable;
    for (auto _ : state) {
        // The events are raised by hand and the scene is not stepped, so no ray has to find the
        // lever. Exiting in the same iteration leaves the next enter to start a new hover.
        ray.hoverEntered.Invoke(enter);
        ray.hoverExited.Invoke(exit);
    }
    benchmark::DoNotOptimize(focused);
    state.SetItemsProcessed(state.iterations());
}

// The gap between the two times, divided by eight, is roughly the cost of one more component in
// the way of the lookup.
BENCHMARK(BridgeHoverEnterExit)->Arg(0)->Arg(8);

// Arg 0: pointing (stick idle); 1: aiming (stick pushed, teleport ray on the floor).
void PlayerRigTeleportFrame(benchmark::State& state) {
    engine::Scene scene;
    auto& registry = xr::InputDevices::Of(scene).Simulated();
    registry.Connect("Head", C::HeadMounted | C::TrackedDevice);
    // This reference is used after the left controller connects, so it relies on the registry
    // keeping a connected device at a fixed address.
    xr::SimulatedDevice& right =
        registry.Connect("Right", C::HeldInHand | C::Controller | C::TrackedDevice | C::Right);
    registry.Connect("Left", C::HeldInHand | C::Controller | C::TrackedDevice | C::Left);
    right.SetPose(engine::Vector3(0.2f, -0.4f, 0.3f), engine::maths::Euler(40, 0, 0));

    scene.GetClock().SetFixedDeltaTime(1.0f / 90.0f);
    auto& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition(engine::Vector3(0, -0.5f, 0));
    // One unit thick and centred at -0.5, the box has its top at height 0.
    floor.AddComponent<physics::BoxCollider>().SetSize(engine::Vector3(40, 1, 40));
    floor.AddComponent<xr::TeleportationArea>();
    tovra::PlayerRigOptions options;
    options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
    options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
    auto unit = std::make_unique<tovra::UnitPlayerXRTeleportMovement>();
    // Taken before ownership moves into the options. Moving the unique_ptr does not move the unit,
    // so the reference still serves after Build, when the hand's bridge exists and can be
    // assigned.
    tovra::UnitPlayerXRTeleportMovement& teleport = *unit;
    options.player = std::move(unit);
    tovra::PlayerRig rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));
    teleport.teleportAimHand.Reset(rig.rightInteraction.bridge);
    for (int i = 0; i < 30; ++i) {
        scene.Step(1.0f / 90.0f);
    }
    // The stick is pushed after the settling frames and never released, so aiming holds through
    // the loop. The two extra steps keep the change from pointing to aiming out of the timing.
    if (state.range(0) == 1) {
        right.Set(xr::CommonUsages::primary2DAxis, engine::Vector2(0, 0.9f));
        scene.Step(1.0f / 90.0f);
        scene.Step(1.0f / 90.0f);
    }
    for (auto _ : state) {
        scene.Step(1.0f / 90.0f);
    }
    state.SetItemsProcessed(state.iterations());
    // Both counters are read once after the loop and show which state was really timed: a run
    // meant to aim whose ray is off shows 0 here.
    state.counters["teleportRayOn"] =
        rig.rightInteraction.teleport->GetGameObject().ActiveSelf() ? 1 : 0;
    state.counters["aimSelects"] = rig.rightInteraction.teleport->HasSelection() ? 1 : 0;
}

BENCHMARK(PlayerRigTeleportFrame)->Arg(0)->Arg(1);

}  // namespace
