#pragma once
// A plain interactive for scenes: a thing at this object's position that the character's
// interaction unit can choose and a hand can use. Raises EventInteract with the character and
// EventStop; a Trigger on interact listens to it. Present in the scene's InteractiveRegistry
// while enabled.

#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Event.h"

namespace characters {

class Interactive : public engine::Component, public IInteractive {
public:
    engine::Vector3 InteractivePosition() const override;
    void Interact(Character* character) override;
    void Stop() override;

    bool IsInteracting() const { return interacting_; }

    void OnEnable() override;
    void OnDisable() override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    engine::Event<Character*> EventInteract;
    engine::Event<> EventStop;

private:
    bool interacting_ = false;
};

}  // namespace characters
