#pragma once
// The XR character's own interaction part. It looks for no targets: the hands' interactor
// bridges tell it when an interactor starts or stops hovering, or selects, an interactive, and it
// raises focus, blur or interact with the character, that interactive and where the call came
// from (which hand, which interactor). It also holds the hand the XR interaction modes measure
// from.

#include <vector>

#include "tovra/embodiment/InteractionSource.h"
#include "tovra/platform/characters/CharacterInteraction.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Object.h"

namespace characters {
class Character;
}

namespace tovra {

class TovraCharacter;

class TovraInteraction : public characters::CharacterInteraction {
public:
    // The priority ceiling: a priority above it is never chosen.
    static constexpr float INFINITY_PRIORITY = 9999.0f;
    // Reserved for editor drawing of the target.
    static constexpr engine::Color COLOR_GIZMO_TARGET{0, 1, 0, 1};

    void OnStartup(characters::Character& character);
    void OnDispose(characters::Character& character);
    void OnAfterStartup() {}
    void OnEnable() {}
    void OnDisable() {}
    void OnUpdate() {}
    void OnDrawGizmos() {}

    void Focus(characters::IInteractive* interactive, InteractionSource source = {});
    void Blur(characters::IInteractive* interactive, InteractionSource source = {});
    void Interact(characters::IInteractive* interactive, InteractionSource source = {});

    characters::Character* GetCharacter() const { return m_Character; }
    characters::IInteractive* leftTarget() const { return leftTarget_.Get(); }
    characters::IInteractive* rightTarget() const { return rightTarget_.Get(); }

    using InteractionEvent =
        engine::Event<characters::Character*, characters::IInteractive*, InteractionSource>;
    InteractionEvent EventFocus;
    InteractionEvent EventBlur;
    InteractionEvent EventInteract;

    // The player rig on the character's object, found at start-up.
    engine::Ref<TovraCharacter> XRRig;
    // Which hand the XR interaction modes measure from: true the left controller, else the right.
    bool checkingLeft = false;

private:
    characters::Character* m_Character = nullptr;
    // Per-hand targets: declared for tools, nothing sets them.
    engine::Ref<characters::IInteractive> leftTarget_;
    engine::Ref<characters::IInteractive> rightTarget_;
};

}  // namespace tovra
