/*
 * Times a button press and turns it into a start followed by a perform or a cancel. The press edge
 * stores the time and clears isFired; later frames compare the unscaled clock with that time, and
 * m_Mode picks whether the hold or the release decides.
 */
#include "tovra/input/InputXRButtonTimeout.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

characters::InputPropertyButton InputXRButtonTimeout::Create(XRButtons button) {
    auto source = std::make_unique<InputXRButtonTimeout>();
    source->m_Button = button;
    return characters::InputPropertyButton(std::move(source));
}

bool InputXRButtonTimeout::IsTimeout() const {
    // Strict comparison: with 0.5 s and a press at 10.0, 10.5 is not yet a timeout but 10.75 is.
    return UnscaledNow() - pressTime > m_Duration;
}

float InputXRButtonTimeout::UnscaledNow() const {
    // A source that was not started reads no device, so it never times a press.
    const engine::Scene* scene = Scene();
    return scene != nullptr ? scene->GetClock().UnscaledTime() : 0.0f;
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
    // isFired limits this to one perform per press.
    if (m_Mode == Mode::OnTimeout && !isFired && buttonPressed && IsTimeout()) {
        isFired = true;
        RaisePerform();
    }
    // In OnTimeout mode a release after the perform raises nothing; a release in the very frame
    // that first passes m_Duration cancels, since buttonPressed is already false.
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
