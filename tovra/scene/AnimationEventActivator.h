#pragma once
// Switches an object on when an animation on this object fires a named event. Animation events
// call HandleAnimationEvent by name (through DescribeOperations) with the event's text.

#include <string>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/scene/AnimationEventPair.h"

namespace tovra {

class AnimationEventActivator : public engine::Component {
public:
    std::vector<AnimationEventPair> eventPairs;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    // The first pair with exactly this name decides; nothing is ever switched off.
    void HandleAnimationEvent(const std::string& eventName);
};

}  // namespace tovra
