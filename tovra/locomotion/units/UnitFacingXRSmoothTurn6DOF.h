#pragma once
// The XR character's six-degrees-of-freedom smooth turning facing unit. It turns the character
// itself, in place of the framework's facing pass: the stick's dominant axis yaws it about world
// up (or, in roll mode, rolls it about the head's horizontal forward) or pitches it about the
// head's horizontal right, always about the pivot's position and at sensitivity degrees per
// second at full deflection. One button toggles the roll mode, another starts a timed reset
// back to upright (yaw kept). The unit kernel runs it in the facing slot, after the driver;
// scene wiring may call ToggleRoll and ResetRotation.

#include "tovra/locomotion/units/UnitFacingXRTurn6DOF.h"
#include "tovra/platform/characters/Args.h"
#include "tovra/platform/characters/InputPropertyButton.h"

namespace tovra {

class UnitFacingXRSmoothTurn6DOF : public UnitFacingXRTurn6DOF {
public:
    UnitFacingXRSmoothTurn6DOF();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // Flips the roll mode and logs "Toggled roll to True" or "... False".
    void ToggleRoll() override;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;

    characters::InputPropertyButton rollToggleInput;
    float sensitivity = 1.0f;
    float deadzoneX = 0.3f;
    float deadzoneY = 0.3f;

    bool roll = false;

private:
    characters::Args m_Args;
    bool reportedNoHead_ = false;
    bool reportedNoPivot_ = false;
};

}  // namespace tovra
