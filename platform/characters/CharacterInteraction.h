#pragma once
// The framework's interaction unit of a character. Every frame it looks at the scene's
// interactives within the motion unit's interaction radius of the character's root, asks the
// motion unit's interaction mode for each one's priority (the distance when no mode is chosen),
// passes over priorities above kPriorityCeiling and chooses the lowest; among equals the first
// met stays. A change of target raises blur for the old one (while it still exists), then focus
// for the new one. The character starts, runs and disposes it.

#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class Character;
class IInteractive;

class CharacterInteraction : public engine::Reflectable {
public:
    static constexpr float kPriorityCeiling = 9999.0f;

    void OnStartup(Character& character);
    void OnDispose(Character& character);
    // Chooses this frame's target.
    void OnUpdate();

    Character* GetCharacter() const { return character_; }
    IInteractive* Target() const { return target_.Get(); }
    // The priority the target was chosen with this frame (0 without a target).
    float TargetPriority() const { return targetPriority_; }

    // Uses the current target: raises EventInteract, then calls its Interact with the
    // character. Returns false when there is no target.
    bool Interact();
    // Stops using the current target.
    void Stop();

    engine::Event<Character*, IInteractive*> EventFocus;
    engine::Event<Character*, IInteractive*> EventBlur;
    engine::Event<Character*, IInteractive*> EventInteract;

private:
    Character* character_ = nullptr;
    engine::Ref<IInteractive> target_;
    float targetPriority_ = 0.0f;
};

}  // namespace characters
