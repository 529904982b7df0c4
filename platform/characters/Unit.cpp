#include "tovra/platform/characters/Unit.h"

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

void Unit::OnStartup(characters::Character& character) {
    character_ = &character;
    ownedInputs_.Start(*this, InputContext{&character.GetScene()});
}

// The character reference stays: a disposed unit may still be asked for its owner by code
// that runs during the owner's destruction.
void Unit::OnDispose(characters::Character& character) {
    (void)character;
    ownedInputs_.Dispose();
}

void Unit::OnDisable() {
    ownedInputs_.Disable();
}

void Unit::UpdateOwnedInputs() {
    ownedInputs_.Update();
}

void Unit::DescribeState(engine::SettingsVisitor& state) {
    state.Report("enabled", enabled_, "False while the unit is switched off.");
}

}  // namespace characters
