#pragma once
// Interaction mode that ranks interactives by their distance from the player's hand controller
// (the left one while the XR interaction part's checkingLeft is set, else the right one). The
// framework's interaction unit asks it for every nearby interactive each frame.

#include "tovra/platform/characters/InteractionMode.h"
#include "tovra/platform/engine/Object.h"

namespace engine {
class Transform;
}

namespace tovra {

class XRCharacter;

class InteractionModeXRHandDirect : public characters::InteractionMode {
public:
    float CalculatePriority(characters::Character* character,
                            characters::IInteractive& interactive) override;

    // The hand controller's transform that a mode measures from, or none (logged once) when the
    // character, its XR character, its rig or the chosen hand is missing. Shared with the ray mode.
    static engine::Transform* ChosenHand(characters::Character& character,
                                         engine::Ref<XRCharacter>& cache, bool& reported);

private:
    engine::Ref<XRCharacter> myChar;
    bool reported_ = false;
};

}  // namespace tovra
