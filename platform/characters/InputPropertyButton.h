#pragma once
// A unit's button input slot: wraps one button source and lets listeners register and forget
// callbacks per event (nothing fires without a source). Registering a handler first removes an
// earlier registration of the same handler (object and member function), so enabling twice
// leaves one.

#include <functional>

#include "tovra/platform/characters/InputButtonBase.h"
#include "tovra/platform/characters/InputProperty.h"

namespace characters {

class InputPropertyButton : public InputProperty<InputButtonBase> {
public:
    using InputProperty::InputProperty;

    template <auto Method, class T>
    void RegisterStart(T* target) {
        Register<Method>(&InputButtonBase::EventStart, target);
    }
    template <auto Method, class T>
    void ForgetStart(T* target) {
        Forget<Method>(&InputButtonBase::EventStart, target);
    }
    template <auto Method, class T>
    void RegisterCancel(T* target) {
        Register<Method>(&InputButtonBase::EventCancel, target);
    }
    template <auto Method, class T>
    void ForgetCancel(T* target) {
        Forget<Method>(&InputButtonBase::EventCancel, target);
    }
    template <auto Method, class T>
    void RegisterPerform(T* target) {
        Register<Method>(&InputButtonBase::EventPerform, target);
    }
    template <auto Method, class T>
    void ForgetPerform(T* target) {
        Forget<Method>(&InputButtonBase::EventPerform, target);
    }

    // Plain callbacks, forgotten by the id they were given (0 when there is no source).
    engine::ListenerId RegisterStart(std::function<void()> callback);
    engine::ListenerId RegisterCancel(std::function<void()> callback);
    engine::ListenerId RegisterPerform(std::function<void()> callback);
    void ForgetStart(engine::ListenerId id);
    void ForgetCancel(engine::ListenerId id);
    void ForgetPerform(engine::ListenerId id);

private:
    using ButtonEvent = engine::Event<> InputButtonBase::*;

    template <auto Method, class T>
    void Register(ButtonEvent event, T* target) {
        if (m_Source) {
            (m_Source.get()->*event).template AddUnique<Method>(target);
        }
    }
    template <auto Method, class T>
    void Forget(ButtonEvent event, T* target) {
        if (m_Source) {
            while ((m_Source.get()->*event).template Remove<Method>(target)) {
            }
        }
    }
    engine::ListenerId Register(ButtonEvent event, std::function<void()> callback);
    void Forget(ButtonEvent event, engine::ListenerId id);
};

}  // namespace characters
