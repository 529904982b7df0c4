#pragma once
// The XR character's walking player unit: each frame the stick, taken relative to a direction
// controller (the head or a hand) and flattened onto the ground, becomes a direction request of
// the motion unit at its LinearSpeed; a jump button asks the motion unit for a jump and a crouch
// button toggles the body height between the start-up height and half of it. The character's
// unit kernel runs it in the player slot, before the motion unit and the driver.

#include <string>

#include "tovra/locomotion/units/UnitPlayerXRStickMovement.h"
#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/engine/Maths.h"

namespace tovra {

class UnitPlayerXRStandardMovement : public UnitPlayerXRStickMovement {
public:
    UnitPlayerXRStandardMovement();

    void OnStartup(characters::Character& character) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // The stick (x, y; z unused) as a horizontal world direction as long as the stick is pushed.
    engine::Vector3 GetMoveDirection(engine::Vector3 input) override;

    void Jump();
    void Crouch();

    std::string ToString() const override { return "Directional"; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;

    characters::InputPropertyButton jumpInput;
    characters::InputPropertyButton crouchInput;

    bool isCrouched = false;
    float baseHeight = 0.0f;

private:
    bool reportedNoMotion_ = false;
    void ReportNoMotion();
};

}  // namespace tovra
