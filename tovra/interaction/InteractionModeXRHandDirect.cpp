/*
 * Ranks an interactive by its distance from the hand controller in use. CalculatePriority asks
 * ChosenHand for the transform, which walks from the character to its XRCharacter, the rig and
 * then the left or right hand. The caller passes in both the cached component and the reported
 * flag, so they outlast the call.
 */
#include "tovra/interaction/InteractionModeXRHandDirect.h"

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/xr/ActionBasedController.h"

namespace tovra {

engine::Transform* InteractionModeXRHandDirect::ChosenHand(characters::Character& character,
                                                           engine::Ref<XRCharacter>& cache,
                                                           bool& reported) {
    if (!cache) {
        cache.Reset(character.GetGameObject().GetComponent<XRCharacter>());
    }
    // Returns nullptr so that each failing step can log and leave in one line; once the flag is
    // set, a different failure stays silent too.
    auto report = [&reported](const char* line) {
        if (!reported) {
            engine::Log::Warning(line);
            reported = true;
        }
        return nullptr;
    };
    XRCharacter* xrCharacter = cache.Get();
    if (xrCharacter == nullptr) {
        return report("XR hand interaction needs an XRCharacter on the character's object");
    }
    TovraCharacter* rig = xrCharacter->XRRig.Get();
    if (rig == nullptr) {
        return report("XR hand interaction needs a TovraCharacter next to the XRCharacter");
    }
    // Without an interaction part the right hand is used.
    bool left =
        xrCharacter->InteractionPart() != nullptr && xrCharacter->InteractionPart()->checkingLeft;
    xr::ActionBasedController* hand = left ? rig->leftHand.Get() : rig->rightHand.Get();
    if (hand == nullptr) {
        return report(left ? "XR hand interaction: the rig's leftHand is not set"
                           : "XR hand interaction: the rig's rightHand is not set");
    }
    return &hand->GetTransform();
}

float InteractionModeXRHandDirect::CalculatePriority(characters::Character* character,
                                                     characters::IInteractive& interactive) {
    if (character == nullptr) {
        // The largest float ranks the interactive last, since a smaller distance is the better
        // priority.
        return engine::maths::kLargestFloat;
    }
    engine::Transform* hand = ChosenHand(*character, myChar, reported_);
    if (hand == nullptr) {
        return engine::maths::kLargestFloat;
    }
    return glm::distance(hand->Position(), interactive.InteractivePosition());
}

}  // namespace tovra
