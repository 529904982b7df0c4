// tovra-embed: the shortest honest host of Tovra. It makes a scene with a floor, builds the
// standard player rig with walking, plugs its own device backend into the scene, runs three
// seconds of frames and prints where the player is. docs/embedding.md walks through it.

#include <cstdio>
#include <memory>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/InputDevices.h"

#include "ScriptedDeviceBackend.h"

namespace {

constexpr double kFrameRate = 90.0;
constexpr double kSeconds = 3.0;

void BuildFloor(engine::Scene& scene) {
    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<physics::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
}

// The player walks with the left stick toward where the head looks.
tovra::PlayerRig BuildPlayer(engine::Scene& scene) {
    auto walking = std::make_unique<tovra::UnitPlayerXRStandardMovement>();
    walking->movementInput = tovra::InputValueXRControllerJoystick::Create();
    auto* stick =
        dynamic_cast<tovra::InputValueXRControllerJoystick*>(walking->movementInput.Source());
    stick->controller = tovra::WhichController::Left;
    tovra::UnitPlayerXRStandardMovement* walker = walking.get();

    tovra::PlayerRigOptions options;
    options.player = std::move(walking);
    options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
    options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
    tovra::PlayerRig rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));
    walker->directionController.Reset(rig.head);
    return rig;
}

void PrintPlayer(double seconds, const tovra::PlayerRig& rig) {
    const engine::Vector3 feet = rig.character->Feet();
    const engine::Vector3 head = rig.head->Position();
    std::printf("t=%.2f s  feet (%.2f, %.2f, %.2f)  head height %.2f m\n", seconds, feet.x, feet.y,
                feet.z, head.y - feet.y);
}

}  // namespace

int main() {
    // The host owns the scene; the scene owns everything in it, the device backend included.
    engine::Scene scene;
    scene.GetClock().SetFixedDeltaTime(static_cast<float>(1.0 / kFrameRate));

    auto backend = std::make_unique<ScriptedDeviceBackend>();
    ScriptedDeviceBackend& devices = *backend;
    xr::InputDevices::Of(scene).SetBackend(std::move(backend));

    BuildFloor(scene);
    tovra::PlayerRig rig = BuildPlayer(scene);

    // One thread, one frame at a time: new device poses first, then the scene's frame.
    const int frames = static_cast<int>(kSeconds * kFrameRate);
    for (int frame = 1; frame <= frames; ++frame) {
        const double seconds = frame / kFrameRate;
        devices.AdvanceTo(seconds);
        scene.Step(static_cast<float>(1.0 / kFrameRate));
        if (frame % 45 == 0) {
            PrintPlayer(seconds, rig);
        }
    }

    const engine::Vector3 feet = rig.character->Feet();
    std::printf("walked %.2f m forward in %.0f s; feet %.2f m above the floor\n", feet.z, kSeconds,
                feet.y);
    return 0;
}
