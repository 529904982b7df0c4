#pragma once
// A unit's button input slot: wraps one button source (none allowed: then nothing fires),
// forwards the owner's start-up, per-frame and dispose calls to it and lets listeners register
// and forget callbacks per event. Registering a handler first removes an earlier registration
// of the same handler (object and member function), so enabling twice leaves one. In a scene
// file the source stands in the slot's place: "jumpInput": {"type": "...", ...}.

#include <functional>
#include <memory>

#include "tovra/platform/characters/InputButtonBase.h"

namespace characters {

class InputPropertyButton {
public:
    InputPropertyButton() = default;
    explicit InputPropertyButton(std::unique_ptr<InputButtonBase> source)
        : m_Source(std::move(source)) {}

    InputButtonBase* Source() const { return m_Source.get(); }
    void SetSource(std::unique_ptr<InputButtonBase> source) { m_Source = std::move(source); }

    void OnStartup(const InputContext& context) {
        if (m_Source) {
            m_Source->OnStartup(context);
        }
    }
    void OnUpdate() {
        if (m_Source) {
            m_Source->OnUpdate();
        }
    }
    void OnDisable() {
        if (m_Source) {
            m_Source->OnDisable();
        }
    }
    void OnDispose() {
        if (m_Source) {
            m_Source->OnDispose();
        }
    }

    template <auto Method, class T>
    void RegisterStart(T* target) {
        if (m_Source) {
            m_Source->EventStart.template AddUnique<Method>(target);
        }
    }
    template <auto Method, class T>
    void ForgetStart(T* target) {
        if (m_Source) {
            while (m_Source->EventStart.template Remove<Method>(target)) {
            }
        }
    }
    template <auto Method, class T>
    void RegisterCancel(T* target) {
        if (m_Source) {
            m_Source->EventCancel.template AddUnique<Method>(target);
        }
    }
    template <auto Method, class T>
    void ForgetCancel(T* target) {
        if (m_Source) {
            while (m_Source->EventCancel.template Remove<Method>(target)) {
            }
        }
    }
    template <auto Method, class T>
    void RegisterPerform(T* target) {
        if (m_Source) {
            m_Source->EventPerform.template AddUnique<Method>(target);
        }
    }
    template <auto Method, class T>
    void ForgetPerform(T* target) {
        if (m_Source) {
            while (m_Source->EventPerform.template Remove<Method>(target)) {
            }
        }
    }

    // Plain callbacks, forgotten by the id they were given (0 when there is no source).
    engine::ListenerId RegisterStart(std::function<void()> callback);
    engine::ListenerId RegisterCancel(std::function<void()> callback);
    engine::ListenerId RegisterPerform(std::function<void()> callback);
    void ForgetStart(engine::ListenerId id);
    void ForgetCancel(engine::ListenerId id);
    void ForgetPerform(engine::ListenerId id);

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    std::unique_ptr<InputButtonBase> m_Source;
};

}  // namespace characters
