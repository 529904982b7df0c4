/*
 * Flips the ragdoll flag between two events, so a listener of the before event still reads the old
 * state and one of the after event the new.
 */
#include "tovra/platform/characters/CharacterRagdoll.h"

namespace characters {

void CharacterRagdoll::StartRagdoll() {
    if (isRagdoll_) {
        return;
    }
    EventBeforeStartRagdoll.Invoke();
    isRagdoll_ = true;
    EventAfterStartRagdoll.Invoke();
}

void CharacterRagdoll::StartRecover() {
    if (!isRagdoll_) {
        return;
    }
    EventBeforeStartRecover.Invoke();
    isRagdoll_ = false;
    EventAfterStartRecover.Invoke();
}

}  // namespace characters
