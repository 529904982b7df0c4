#pragma once
// The input slots an owner (a unit, a trigger) holds, found through its settings reflection:
// every button, float and vector input property among its settings and the records and lists
// in them. The owner's start-up, per-frame pass, disable and disposal reach the source in every
// slot through here, so no slot is forgotten and a slot a class declares is served as soon as it
// is declared. Owned objects that are not slots (an interaction mode, an instruction) are not
// looked into: what they own is theirs to serve.
//
// The slots are found once, at start-up; each frame only their sources are polled, so a source
// put into a slot later (by a recording, a tool or code) is served too, started first. Slots in
// lists, which may move or grow, are found again every frame: lists of input properties, and
// lists of records that held one at start-up.

#include <vector>

#include "tovra/platform/characters/InputContext.h"

namespace engine {
class Reflectable;
}

namespace characters {

class InputSource;

class OwnedInputs {
public:
    // Finds the owner's slots and starts their sources with `context`. The owner must outlive
    // the calls that follow.
    void Start(engine::Reflectable& owner, const InputContext& context);
    // Polls every slot's source once (a source not started yet is started first).
    void Update();
    void Disable();
    // Disposes of every slot's source; nothing is served after it.
    void Dispose();

    // One input property of the owner: where it is and how to reach its source.
    struct Slot {
        void* property = nullptr;
        InputSource* (*source)(void* property) = nullptr;
    };

private:
    template <class Act>
    void ForEachSource(Act act);
    void FindSlots();

    engine::Reflectable* owner_ = nullptr;
    InputContext context_;
    std::vector<Slot> slots_;
    bool findEachFrame_ = false;
};

}  // namespace characters
