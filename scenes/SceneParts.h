#pragma once
// The pieces scenes are made of, shared by the default playground and by `tovra-sim new`: boxes
// with colliders, the interaction manager, the standard player rig (the one the playground's
// tour is recorded for), a teleport pad, an interactive cube that buzzes the controllers and the
// calibration panel with its ray buttons.

#include <string>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/platform/engine/Maths.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
namespace xr {
class TeleportationProvider;
}

namespace playground {

// The player rig with its units as the standard scenes have it, and the provider its teleports
// go through.
struct StandardPlayer {
    tovra::PlayerRig rig;
    xr::TeleportationProvider* teleportation = nullptr;
};

class SceneParts {
public:
    // An object at `center` with a box collider of `size` (m).
    static engine::GameObject& Box(engine::Scene& scene, const std::string& name,
                                   engine::Vector3 center, engine::Vector3 size,
                                   engine::Transform* parent = nullptr);

    // The object that runs every interactor; a scene with hands needs one.
    static engine::GameObject& InteractionManager(engine::Scene& scene);

    // "Player", its feet at the origin facing +z: walks with the left stick where the head
    // looks, jumps and crouches with the right primary and secondary buttons, snap-turns with
    // the right stick about the head; the XR motion unit and the rigid-body driver; each hand's
    // touch, pointing and teleport interactors; a teleportation provider on the root.
    static StandardPlayer Player(engine::Scene& scene);

    // A flat box the teleport rays land on.
    static engine::GameObject& TeleportPad(engine::Scene& scene, const std::string& name,
                                           engine::Vector3 center, engine::Vector3 size,
                                           xr::TeleportationProvider& provider);

    // A cube of `size` (m): hovering focuses it, selecting it interacts, and its script buzzes
    // both controllers on every interact.
    static engine::GameObject& InteractiveCube(engine::Scene& scene, const std::string& name,
                                               engine::Vector3 center, float size);

    // "Calibration Panel" at `position`: three labels and five ray buttons bound to the
    // calibration display's operations. The "IncreaseHeight Button" stands 0.3 m above
    // `position`, "IncreaseArm Button" 0.6 m above; the others 0.8 m to the right.
    static engine::GameObject& CalibrationPanel(engine::Scene& scene, engine::Vector3 position);
};

}  // namespace playground
