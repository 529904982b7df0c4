#include "tovra/input/InputXRButtonTimeout.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "platform/engine/Clock.h"
#include "platform/engine/SettingsVisitor.h"

namespace tovra {

characters::InputPropertyButton InputXRButtonTimeout::Create(XRButtons button) {
    auto source = std::make_unique<InputXRButtonTimeout>();
    source->m_Button = button;
    return characters::InputPropertyButton(std::move(source));
}

bool InputXRButtonTimeout::IsTimeout(const engine::Clock& clock) const {
    return clock.UnscaledTime() - pressTime > m_Duration;
}

void InputXRButtonTimeout::RaiseEvents(characters::Character& character) {
    if (m_Mode != Mode::OnReleaseKey && m_Mode != Mode::OnTimeout) {
        throw std::out_of_range(fmt::format(
            "m_Mode: {} is not a value of InputXRButtonTimeout::Mode", static_cast<int>(m_Mode)));
    }
    const engine::Clock& clock = character.GetClock();

    const bool releasedEdge = ReleasedEdge();
    if (PressedEdge()) {
        isFired = false;
        pressTime = clock.UnscaledTime();
        ExecuteEventStart(character);
    }
    if (m_Mode == Mode::OnTimeout && !isFired && buttonPressed && IsTimeout(clock)) {
        isFired = true;
        ExecuteEventPerform(character);
    }
    if (releasedEdge && !isFired) {
        if (m_Mode == Mode::OnReleaseKey && IsTimeout(clock)) {
            ExecuteEventPerform(character);
        } else {
            ExecuteEventCancel(character);
        }
    }
}

void InputXRButtonTimeout::DescribeSettings(engine::SettingsVisitor& settings) {
    InputXRButton::DescribeSettings(settings);
    settings("m_Mode", m_Mode);
    settings("m_Duration", m_Duration);
}

}  // namespace tovra
