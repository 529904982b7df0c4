#include "tovra/platform/characters/Unit.h"

namespace characters {

void Unit::OnStartup(characters::Character& character) {
    character_ = &character;
}

// The character reference stays: a disposed unit may still be asked for its owner by code
// that runs during the owner's destruction.
void Unit::OnDispose(characters::Character& character) {
    (void)character;
}

}  // namespace characters
