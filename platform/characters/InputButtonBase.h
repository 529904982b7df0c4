#pragma once
// Base of every button input source: turns a button (a key, a controller button) into the three
// button events. A source raises start when an action begins, then perform when it completes or
// cancel when it is abandoned. Its owner forwards start-up (with its context), one per-frame
// call, disable and dispose; the events are raised synchronously inside those calls and reach
// the callbacks registered when the raise starts.

#include "tovra/platform/characters/InputSource.h"
#include "tovra/platform/engine/Event.h"

namespace characters {

class InputButtonBase : public InputSource {
public:
    ~InputButtonBase() override = default;

    void RaiseStart() { EventStart.Invoke(); }
    void RaiseCancel() { EventCancel.Invoke(); }
    void RaisePerform() { EventPerform.Invoke(); }

    engine::Event<> EventStart;
    engine::Event<> EventCancel;
    engine::Event<> EventPerform;
};

}  // namespace characters
