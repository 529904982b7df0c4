#pragma once
// The XR character's six-degrees-of-freedom smooth turning facing unit. It turns the character
// itself, in place of the framework's facing pass: the stick's dominant axis yaws it about world
// up (or, in roll mode, rolls it about the head's horizontal forward) or pitches it about the
// head's horizontal right, always about the pivot's position and at sensitivity degrees per
// second at full deflection. One button toggles the roll mode, another starts a timed reset
// back to upright (yaw kept). The unit kernel runs it in the facing slot, after the driver;
// scene wiring may call ToggleRoll and ResetRotation.

#include <memory>
#include <string>

#include "tovra/locomotion/units/TurnReporter.h"
#include "tovra/platform/characters/Args.h"
#include "tovra/platform/characters/Axonometry.h"
#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/PropertyGetGameObject.h"
#include "tovra/platform/characters/UnitFacing.h"
#include "tovra/platform/engine/Object.h"

namespace engine {
class Transform;
}

namespace tovra {

class UnitFacingXRSmoothTurn6DOF : public characters::UnitFacing, public TurnReporter {
public:
    UnitFacingXRSmoothTurn6DOF();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    engine::Vector3 GetDefaultDirection() override { return engine::Vector3(0.0f); }

    // Flips the roll mode and logs "Toggled roll to True" or "... False".
    void ToggleRoll();
    // Starts the timed return to upright (at once when resetDuration is 0 or less).
    void ResetRotation();

    characters::Axonometry* Axonometry() const override { return m_Axonometry.get(); }
    void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) override {
        m_Axonometry = std::move(rule);
    }

    std::string ToString() const override { return "Input Direction"; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    characters::InputPropertyVector2 m_Input;
    characters::InputPropertyButton rollToggleInput;
    characters::InputPropertyButton resetRotationInput;
    float resetDuration = 0.5f;
    characters::PropertyGetGameObject pivot;
    float sensitivity = 1.0f;
    float deadzoneX = 0.3f;
    float deadzoneY = 0.3f;
    engine::Ref<engine::Transform> head;
    std::unique_ptr<characters::Axonometry> m_Axonometry;

    bool roll = false;
    bool resetting = false;
    engine::Quaternion resetStart{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion resetEnd{0.0f, 0.0f, 0.0f, 0.0f};
    float resetTimer = 0.0f;

private:
    characters::Args m_Args;
    bool reportedNoHead_ = false;
    bool reportedNoPivot_ = false;
};

}  // namespace tovra
