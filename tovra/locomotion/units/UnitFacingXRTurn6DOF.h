#pragma once
// What the two six-degrees-of-freedom turning units (smooth and snap) share. Both turn the
// character themselves, in place of the framework's facing pass, so they propose no direction;
// both keep a roll mode that a button toggles, and both return the character to upright when
// another button is pressed: over resetDuration, from the rotation at the press to its own
// heading with pitch and roll removed, touching nothing else while it runs.
//
// The derived unit declares every setting itself, the ones held here too: the two store them in
// different orders, and the order is both the scene file's and the order their buttons are
// polled in. It also keeps its own roll flag and roll button, whose names differ between them.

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

class UnitFacingXRTurn6DOF : public characters::UnitFacing, public TurnReporter {
public:
    void OnEnable() override;
    void OnDisable() override;

    engine::Vector3 GetDefaultDirection() override { return engine::Vector3(0.0f); }

    // Flips the roll mode.
    virtual void ToggleRoll() = 0;
    // Starts the timed return to upright (at once when resetDuration is 0 or less).
    void ResetRotation();

    characters::Axonometry* Axonometry() const override { return m_Axonometry.get(); }
    void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) override {
        m_Axonometry = std::move(rule);
    }

    std::string ToString() const override { return "Input Direction"; }

    void DescribeOperations(engine::OperationVisitor& operations) override;

    characters::InputPropertyVector2 m_Input;
    characters::InputPropertyButton resetRotationInput;
    float resetDuration = 0.5f;
    // The smooth unit turns about the pivot and takes its axes from the head; the snap unit
    // carries both for scenes that set them and steps about the character's own axes.
    characters::PropertyGetGameObject pivot;
    engine::Ref<engine::Transform> head;
    std::unique_ptr<characters::Axonometry> m_Axonometry;

    bool resetting = false;
    engine::Quaternion resetStart{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion resetEnd{0.0f, 0.0f, 0.0f, 0.0f};
    float resetTimer = 0.0f;

protected:
    UnitFacingXRTurn6DOF();

    // While a reset runs: advances it by frameTime, sets the character's rotation on the way to
    // upright and returns true, for the frame then does nothing else (no button is polled, the
    // stick is not read). Returns false when no reset runs.
    bool AdvanceReset(engine::Transform& character, float frameTime);
};

}  // namespace tovra
