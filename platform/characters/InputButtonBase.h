#pragma once
// Base of every button input source: turns a button (a key, a controller button) into the three
// button events. A source raises start when an action begins, then perform when it completes or
// cancel when it is abandoned. Its owner forwards start-up, one per-frame call and dispose; the
// events are raised synchronously inside those calls and reach the callbacks registered when
// the raise starts.

#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class InputButtonBase : public engine::Reflectable {
public:
    ~InputButtonBase() override = default;

    virtual void OnStartup() {}
    virtual void OnUpdate() {}
    virtual void OnDispose() {}

    void RaiseStart() { EventStart.Invoke(); }
    void RaiseCancel() { EventCancel.Invoke(); }
    void RaisePerform() { EventPerform.Invoke(); }

    engine::Event<> EventStart;
    engine::Event<> EventCancel;
    engine::Event<> EventPerform;
};

}  // namespace characters
