#pragma once
// The input sources an owner (a unit, a trigger) holds in its input slots, found through its
// settings reflection: every owned object of its settings, and of the records and lists among
// them, that is an input source. The owner's start-up, per-frame pass, disable and disposal
// reach every one of them through here, so no slot is forgotten and a slot a class declares is
// served as soon as it is declared. Owned objects that are not sources (an interaction mode, an
// instruction) are not looked into: what they own is theirs to serve.

#include "tovra/platform/characters/InputContext.h"

namespace engine {
class Reflectable;
}

namespace characters {

class OwnedInputs {
public:
    static void Start(engine::Reflectable& owner, const InputContext& context);
    // Polls every source once. A source that came into its slot after start-up (a recording
    // or a tool put it there) is started first, with `context`.
    static void Update(engine::Reflectable& owner, const InputContext& context);
    static void Disable(engine::Reflectable& owner);
    static void Dispose(engine::Reflectable& owner);
};

}  // namespace characters
