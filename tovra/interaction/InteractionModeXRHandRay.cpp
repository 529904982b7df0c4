/*
 * Scores one interactive per call by casting the chosen hand's ray anew, and gives a missing
 * character, a missing hand and a ray without a hit the same worst score.
 */
#include "tovra/interaction/InteractionModeXRHandRay.h"

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/interaction/InteractionModeXRHandDirect.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/PhysicsWorld.h"

namespace tovra {

float InteractionModeXRHandRay::CalculatePriority(characters::Character* character,
                                                  characters::IInteractive& interactive) {
    if (character == nullptr) {
        return engine::maths::kLargestFloat;
    }
    engine::Transform* hand =
        InteractionModeXRHandDirect::ChosenHand(*character, myChar, reported_);
    if (hand == nullptr) {
        return engine::maths::kLargestFloat;
    }
    engine::Vector3 direction = engine::maths::NormalizedOrZero(hand->Forward());
    // The rig is reached through myChar, which this method never sets itself, so the line has to
    // stay after the ChosenHand call that takes it and after the check of its result.
    engine::LayerMask mask = myChar->XRRig->rayInteractionLayerMask;
    physics::PhysicsWorld& world = hand->GetGameObject().GetScene().System<physics::PhysicsWorld>();
    int hits = world.Raycast(hand->Position(), direction, kMaxRayDistance, hit_, mask,
                             physics::QueryTriggerInteraction::UseGlobal);
    if (hits == 0) {
        return engine::maths::kLargestFloat;
    }
    // A ray that lands at (0, 1, 5) gives an interactive at (0, 1, 7) the priority 2.
    return glm::distance(hit_[0].point, interactive.InteractivePosition());
}

}  // namespace tovra
