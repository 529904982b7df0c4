/*
 * Looks an event name up in a list of pairs and switches the matching object on, logging a warning
 * when the name or its object is missing.
 */
#include "tovra/scene/AnimationEventActivator.h"

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"

namespace tovra {

void AnimationEventActivator::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("eventPairs", eventPairs);
}

void AnimationEventActivator::DescribeOperations(engine::OperationVisitor& operations) {
    operations("HandleAnimationEvent",
               [this](std::string_view argument) { HandleAnimationEvent(std::string(argument)); });
}

void AnimationEventActivator::HandleAnimationEvent(const std::string& eventName) {
    for (const AnimationEventPair& pair : eventPairs) {
        if (pair.eventName != eventName) {
            continue;
        }
        if (engine::GameObject* object = pair.objectToActivate.Get()) {
            object->SetActive(true);
        } else {
            engine::Log::Warning("No object assigned for event: " + eventName);
        }
        // Leaves even when the matching pair had no object, so a second pair with the same name is
        // not tried as a fallback.
        return;
    }
    engine::Log::Warning("No matching event found for: " + eventName);
}

}  // namespace tovra
