#pragma once
// A visual-scripting condition on a controller button: true while the button is down.
// Picked by scene authors in visual scripts; the framework runs it when it evaluates the list.

#include <string>

#include "tovra/input/ConditionXRButton.h"

namespace tovra {

class ConditionXRButtonHeldDown : public ConditionXRButton {
public:
    // "<button> is held down"
    std::string Summary() const override;

    bool GetButtonStatus() override;
};

}  // namespace tovra
