/*
 * Raises start and perform together when the button comes up; a button not yet read as down has no
 * such edge.
 */
#include "tovra/input/InputXRButtonRelease.h"

#include <memory>

namespace tovra {

characters::InputPropertyButton InputXRButtonRelease::Create(XRButtons button) {
    auto source = std::make_unique<InputXRButtonRelease>();
    source->m_Button = button;
    return characters::InputPropertyButton(std::move(source));
}

void InputXRButtonRelease::RaiseEvents() {
    if (ReleasedEdge()) {
        RaiseStart();
        RaisePerform();
    }
}

}  // namespace tovra
