#pragma once
// Interaction mode that ranks interactives by their distance from the point where the player's
// hand ray lands on anything in the rig's ray layer mask (up to 1000 units); when the ray hits
// nothing every interactive gets the largest finite float and none is chosen.

#include <array>

#include "tovra/platform/characters/InteractionMode.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/physics/RaycastHit.h"

namespace tovra {

class XRCharacter;

class InteractionModeXRHandRay : public characters::InteractionMode {
public:
    static constexpr float kMaxRayDistance = 1000.0f;

    float CalculatePriority(characters::Character* character,
                            characters::IInteractive& interactive) override;

private:
    engine::Ref<XRCharacter> myChar;
    std::array<physics::RaycastHit, 1> hit_{};
    bool reported_ = false;
};

}  // namespace tovra
