/*
 * Creates the interaction part in the constructor and starts it in Awake, once the framework
 * character's own Awake has run. Destruction keeps the same order, base class first.
 */
#include "tovra/embodiment/XRCharacter.h"

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

XRCharacter::XRCharacter() : m_Interaction(std::make_unique<TovraInteraction>()) {}

void XRCharacter::Awake() {
    characters::Character::Awake();
    // The part is a public, serialised pointer, so it may have been replaced or emptied since
    // construction; a null one is not started.
    if (m_Interaction != nullptr) {
        m_Interaction->OnStartup(*this);
    }
    XRRig.Reset(GetGameObject().GetComponent<TovraCharacter>());
}

void XRCharacter::OnDestroy() {
    characters::Character::OnDestroy();
    if (m_Interaction != nullptr) {
        m_Interaction->OnDispose(*this);
    }
}

void XRCharacter::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::Character::DescribeSettings(settings);
    settings("m_Interaction", m_Interaction,
             "The XR part of the character's interaction (the hands' focus, blur and interact).");
}

}  // namespace tovra
