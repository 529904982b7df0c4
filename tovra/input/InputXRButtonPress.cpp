/*
 * Raises start and perform together on the press edge; holding the button raises nothing more
 * until it is released and pressed again.
 */
#include "tovra/input/InputXRButtonPress.h"

#include <memory>

namespace tovra {

characters::InputPropertyButton InputXRButtonPress::Create(XRButtons button) {
    auto source = std::make_unique<InputXRButtonPress>();
    source->m_Button = button;
    return characters::InputPropertyButton(std::move(source));
}

void InputXRButtonPress::RaiseEvents() {
    if (PressedEdge()) {
        RaiseStart();
        RaisePerform();
    }
}

}  // namespace tovra
