/*
 * Raises start on the frame the button goes down and perform on every frame it is down, that first
 * one included.
 */
#include "tovra/input/InputXRButtonHeld.h"

#include <memory>

namespace tovra {

characters::InputPropertyButton InputXRButtonHeld::Create(XRButtons button) {
    auto source = std::make_unique<InputXRButtonHeld>();
    source->m_Button = button;
    return characters::InputPropertyButton(std::move(source));
}

void InputXRButtonHeld::RaiseEvents() {
    if (PressedEdge()) {
        RaiseStart();
    }
    if (buttonPressed) {
        RaisePerform();
    }
}

}  // namespace tovra
