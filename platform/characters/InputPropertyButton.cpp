/*
 * Adds and removes listeners on the wrapped source's button events. The public methods differ only
 * in the event they name: each passes a pointer to that member to Register or Forget, which apply
 * it to the source now in the slot. Listeners live on the source, so they do not carry over when
 * it is replaced.
 */
#include "tovra/platform/characters/InputPropertyButton.h"

namespace characters {

engine::ListenerId InputPropertyButton::RegisterStart(std::function<void()> callback) {
    return Register(&InputButtonBase::EventStart, std::move(callback));
}

engine::ListenerId InputPropertyButton::RegisterCancel(std::function<void()> callback) {
    return Register(&InputButtonBase::EventCancel, std::move(callback));
}

engine::ListenerId InputPropertyButton::RegisterPerform(std::function<void()> callback) {
    return Register(&InputButtonBase::EventPerform, std::move(callback));
}

void InputPropertyButton::ForgetStart(engine::ListenerId id) {
    Forget(&InputButtonBase::EventStart, id);
}

void InputPropertyButton::ForgetCancel(engine::ListenerId id) {
    Forget(&InputButtonBase::EventCancel, id);
}

void InputPropertyButton::ForgetPerform(engine::ListenerId id) {
    Forget(&InputButtonBase::EventPerform, id);
}

engine::ListenerId InputPropertyButton::Register(ButtonEvent event,
                                                 std::function<void()> callback) {
    // Without a source the callback is dropped and 0 returned; a source set later does not receive
    // it.
    return m_Source ? (m_Source.get()->*event).Add(std::move(callback)) : 0;
}

void InputPropertyButton::Forget(ButtonEvent event, engine::ListenerId id) {
    if (m_Source) {
        (m_Source.get()->*event).Remove(id);
    }
}

}  // namespace characters
