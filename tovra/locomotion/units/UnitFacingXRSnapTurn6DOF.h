#pragma once
// The XR character's six-degrees-of-freedom snap turning facing unit: one step of a fixed angle
// about the character's own axes per push of the stick away from the centre (a mostly
// horizontal push yaws, or rolls in roll mode; a mostly vertical push pitches). The stick must
// return near the centre to arm the next step. One button toggles the roll mode, another starts
// the same timed reset to upright as the 6DOF smooth turning unit. It turns the character
// itself, in place of the framework's facing pass; the unit kernel runs it in the facing slot.

#include "tovra/locomotion/units/UnitFacingXRTurn6DOF.h"
#include "tovra/platform/characters/InputPropertyButton.h"

namespace tovra {

class UnitFacingXRSnapTurn6DOF : public UnitFacingXRTurn6DOF {
public:
    UnitFacingXRSnapTurn6DOF();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // Flips the roll mode; nothing is logged.
    void ToggleRoll() override;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    characters::InputPropertyButton toggleRollInput;
    float snapAngle = 15.0f;

    bool joystickReset = true;
    bool isRollMode = false;
};

}  // namespace tovra
