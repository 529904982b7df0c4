/*
 * Fills one type registry by calling each layer's own registration function in turn, so this is
 * where a new layer's function has to be added before scene files can name its types. It adds
 * nothing itself and keeps no state; the caller owns the registry and must run this before loading
 * or writing a scene.
 */
#include "tovra/SystemTypes.h"

#include "tovra/embodiment/EmbodimentTypes.h"
#include "tovra/input/InputTypes.h"
#include "tovra/interaction/HandTypes.h"
#include "tovra/locomotion/units/MovementTypes.h"
#include "tovra/platform/animation/RegisterAnimationTypes.h"
#include "tovra/platform/characters/RegisterCharacterTypes.h"
#include "tovra/platform/physics/PhysicsTypes.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/text/RegisterTextTypes.h"
#include "tovra/platform/xr/RegisterXRTypes.h"
#include "tovra/scene/SceneBehaviourTypes.h"

namespace tovra {

void RegisterAllTypes(scenefile::TypeRegistry& registry) {
    physics::RegisterPhysicsTypes(registry);
    animation::RegisterAnimationTypes(registry);
    characters::RegisterCharacterTypes(registry);
    xr::RegisterXRTypes(registry);
    text::RegisterTextTypes(registry);
    RegisterEmbodimentTypes(registry);
    RegisterInputTypes(registry);
    RegisterMovementTypes(registry);
    RegisterHandTypes(registry);
    RegisterSceneBehaviourTypes(registry);
}

}  // namespace tovra
