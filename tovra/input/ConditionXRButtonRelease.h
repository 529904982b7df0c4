#pragma once
// A visual-scripting condition on a controller button: true when the button has come up since the
// previous evaluation. Picked by scene authors in visual scripts; the framework runs it when it
// evaluates the list.

#include <string>

#include "tovra/input/ConditionXRButton.h"

namespace tovra {

class ConditionXRButtonRelease : public ConditionXRButton {
public:
    bool buttonPressedLastFrame = false;  // the state at the evaluation before, not the frame

    // "<button> just released"
    std::string Summary() const override;

    bool GetButtonStatus() override;
};

}  // namespace tovra
