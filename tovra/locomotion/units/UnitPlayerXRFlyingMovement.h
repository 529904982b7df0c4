#pragma once
// The XR character's flying player unit: the stick flies along the direction controller's
// pointing direction in three dimensions (not flattened), two held buttons heave the character
// along its own up axis, and noclip turns the listed colliders into triggers so that they stop
// blocking. The driver's `flying` setting decides whether the vertical part moves the body.
// The character's unit kernel runs it in the player slot; scene wiring may call ToggleNoclip.

#include <string>
#include <vector>

#include "tovra/locomotion/units/UnitPlayerXRStickMovement.h"
#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Object.h"

namespace physics {
class Collider;
}

namespace tovra {

class UnitPlayerXRFlyingMovement : public UnitPlayerXRStickMovement {
public:
    UnitPlayerXRFlyingMovement();

    void OnStartup(characters::Character& character) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // The stick (x, y; z unused) mapped by the direction controller, as long as the stick is
    // pushed; keeps its vertical part.
    engine::Vector3 GetMoveDirection(engine::Vector3 input) override;

    void OnHeaveUp();
    void OnHeaveDown();

    // Sets noclip and makes every listed collider a trigger (true) or solid again (false).
    // Scene wiring calls it by name; its text argument is True/False (1/0), empty flips it.
    void ToggleNoclip(bool newState);

    std::string ToString() const override { return "Directional"; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    characters::InputPropertyButton heaveUpInput;
    characters::InputPropertyButton heaveDownInput;
    bool noclip = false;
    std::vector<engine::Ref<physics::Collider>> colliders;

private:
    void Heave(float sign);

    bool reportedMissingCollider_ = false;
};

}  // namespace tovra
