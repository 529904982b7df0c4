#include "tovra/platform/characters/InputPropertyButton.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

engine::ListenerId InputPropertyButton::RegisterStart(std::function<void()> callback) {
    return m_Source ? m_Source->EventStart.Add(std::move(callback)) : 0;
}

engine::ListenerId InputPropertyButton::RegisterCancel(std::function<void()> callback) {
    return m_Source ? m_Source->EventCancel.Add(std::move(callback)) : 0;
}

engine::ListenerId InputPropertyButton::RegisterPerform(std::function<void()> callback) {
    return m_Source ? m_Source->EventPerform.Add(std::move(callback)) : 0;
}

void InputPropertyButton::ForgetStart(engine::ListenerId id) {
    if (m_Source) {
        m_Source->EventStart.Remove(id);
    }
}

void InputPropertyButton::ForgetCancel(engine::ListenerId id) {
    if (m_Source) {
        m_Source->EventCancel.Remove(id);
    }
}

void InputPropertyButton::ForgetPerform(engine::ListenerId id) {
    if (m_Source) {
        m_Source->EventPerform.Remove(id);
    }
}

void InputPropertyButton::DescribeSettings(engine::SettingsVisitor& settings) {
    settings(nullptr, m_Source);
}

}  // namespace characters
