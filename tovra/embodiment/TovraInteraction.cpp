/*
 * Passes each call straight to the attached listeners, adding the character stored by OnStartup.
 * OnStartup has to run first, because m_Character is null until then and would be sent as it is.
 * No current target is remembered, so calling Focus twice for one interactive raises the event
 * twice, and pairing it with Blur is up to the caller.
 */
#include "tovra/embodiment/TovraInteraction.h"

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/GameObject.h"

namespace tovra {

void TovraInteraction::OnStartup(characters::Character& character) {
    m_Character = &character;
    XRRig.Reset(character.GetGameObject().GetComponent<TovraCharacter>());
}

void TovraInteraction::OnDispose(characters::Character& character) {
    // The character keeps its part for its whole life; nothing to release.
    (void)character;
}

void TovraInteraction::Focus(characters::IInteractive* interactive, InteractionSource source) {
    if (EventFocus.HasListeners()) {
        EventFocus.Invoke(m_Character, interactive, source);
    }
}

void TovraInteraction::Blur(characters::IInteractive* interactive, InteractionSource source) {
    if (EventBlur.HasListeners()) {
        EventBlur.Invoke(m_Character, interactive, source);
    }
}

void TovraInteraction::Interact(characters::IInteractive* interactive, InteractionSource source) {
    if (EventInteract.HasListeners()) {
        EventInteract.Invoke(m_Character, interactive, source);
    }
}

}  // namespace tovra
