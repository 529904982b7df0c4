#include "tovra/input/InputXRButtonTimeout.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "tovra/platform/engine/Clock.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

characters::InputPropertyButton InputXRButtonTimeout::Create(XRButtons button) {
    auto source = std::make_unique<InputXRButtonTimeout>();
    source->m_Button = button;
    return characters::InputPropertyButton(std::move(source));
}

bool InputXRButtonTimeout::IsTimeout() const {
    return UnscaledNow() - pressTime > m_Duration;
}

float InputXRButtonTimeout::UnscaledNow() const {
    if (const engine::Clock* clock = engine::Clock::Current()) {
        return clock->UnscaledTime();
    }
    // Polled outside a scene's frame there is no clock to time the press by; say so once
    // rather than once a frame.
    if (!warnedNoClock_) {
        warnedNoClock_ = true;
        engine::Log::Warning(
            "InputXRButtonTimeout polled outside a scene frame: no unscaled clock, time reads 0");
    }
    return 0.0f;
}

void InputXRButtonTimeout::RaiseEvents() {
    if (m_Mode != Mode::OnReleaseKey && m_Mode != Mode::OnTimeout) {
        throw std::out_of_range(fmt::format(
            "m_Mode: {} is not a value of InputXRButtonTimeout::Mode", static_cast<int>(m_Mode)));
    }
    const bool releasedEdge = ReleasedEdge();
    if (PressedEdge()) {
        isFired = false;
        pressTime = UnscaledNow();
        RaiseStart();
    }
    if (m_Mode == Mode::OnTimeout && !isFired && buttonPressed && IsTimeout()) {
        isFired = true;
        RaisePerform();
    }
    if (releasedEdge && !isFired) {
        if (m_Mode == Mode::OnReleaseKey && IsTimeout()) {
            RaisePerform();
        } else {
            RaiseCancel();
        }
    }
}

void InputXRButtonTimeout::DescribeSettings(engine::SettingsVisitor& settings) {
    InputXRButton::DescribeSettings(settings);
    settings("m_Mode", m_Mode,
             "Whether it fires on release (before the timeout) or once the button has been held "
             "for m_Duration.");
    settings("m_Duration", m_Duration, {"s", "The hold time."});
}

}  // namespace tovra
