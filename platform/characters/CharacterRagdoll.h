#pragma once
// A character's ragdoll part: the switch between the animated, driven body and a limp one, with
// events before and after each change so that a driver can hand its body over (make it
// kinematic) and take it back.

#include "tovra/platform/engine/Event.h"

namespace characters {

class CharacterRagdoll {
public:
    bool IsRagdoll() const { return isRagdoll_; }

    // Nothing happens when already in the requested state.
    void StartRagdoll();
    void StartRecover();

    engine::Event<> EventBeforeStartRagdoll;
    engine::Event<> EventAfterStartRagdoll;
    engine::Event<> EventBeforeStartRecover;
    engine::Event<> EventAfterStartRecover;

private:
    bool isRagdoll_ = false;
};

}  // namespace characters
