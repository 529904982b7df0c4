#pragma once
// The XR character's six-degrees-of-freedom snap turning facing unit: one step of a fixed angle
// about the character's own axes per push of the stick away from the centre (a mostly
// horizontal push yaws, or rolls in roll mode; a mostly vertical push pitches). The stick must
// return near the centre to arm the next step. One button toggles the roll mode, another starts
// the same timed reset to upright as the 6DOF smooth turning unit. It turns the character
// itself, in place of the framework's facing pass; the unit kernel runs it in the facing slot.

#include <memory>
#include <string>

#include "tovra/locomotion/units/TurnReporter.h"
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

class UnitFacingXRSnapTurn6DOF : public characters::UnitFacing, public TurnReporter {
public:
    UnitFacingXRSnapTurn6DOF();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    engine::Vector3 GetDefaultDirection() override { return engine::Vector3(0.0f); }

    // Starts the timed return to upright (at once when resetDuration is 0 or less).
    void ResetRotation();
    // Flips the roll mode; nothing is logged.
    void ToggleRoll();

    characters::Axonometry* Axonometry() const override { return m_Axonometry.get(); }
    void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) override {
        m_Axonometry = std::move(rule);
    }

    std::string ToString() const override { return "Input Direction"; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    characters::InputPropertyVector2 m_Input;
    characters::InputPropertyButton resetRotationInput;
    characters::InputPropertyButton toggleRollInput;
    float resetDuration = 0.5f;
    float snapAngle = 15.0f;
    // Carried for scenes that set them; the steps are taken about the character's own axes.
    characters::PropertyGetGameObject pivot;
    engine::Ref<engine::Transform> head;
    std::unique_ptr<characters::Axonometry> m_Axonometry;

    bool joystickReset = true;
    bool isRollMode = false;
    bool resetting = false;
    engine::Quaternion resetStart{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion resetEnd{0.0f, 0.0f, 0.0f, 0.0f};
    float resetTimer = 0.0f;
};

}  // namespace tovra
