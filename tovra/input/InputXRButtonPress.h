#pragma once
// A controller button as the character framework's input button: fires start and perform on the
// frame the button goes down. Units create it as a default jump, crouch, heave or toggle input;
// their input property calls OnUpdate once per frame.

#include "tovra/input/InputXRButton.h"

namespace tovra {

class InputXRButtonPress : public InputXRButton {
public:
    // A new source for button on the right hand, wrapped in a new button input property.
    static characters::InputPropertyButton Create(XRButtons button);

protected:
    void RaiseEvents() override;
};

}  // namespace tovra
