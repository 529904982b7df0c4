/*
 * Runs the return to upright as a small state machine held in resetting, resetStart, resetEnd and
 * resetTimer. ResetRotation, reached from the button or by its operation name, fixes both end
 * rotations and starts the timer. AdvanceReset then moves the character between them, one call per
 * frame, until the time is up.
 */
#include "tovra/locomotion/units/UnitFacingXRTurn6DOF.h"

#include <algorithm>

#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

UnitFacingXRTurn6DOF::UnitFacingXRTurn6DOF()
    : m_Input(InputValueXRControllerJoystick::Create()),
      resetRotationInput(InputXRButtonPress::Create(XRButtons::GripButton)),
      m_Axonometry(std::make_unique<characters::Axonometry>()) {}

void UnitFacingXRTurn6DOF::OnEnable() {
    characters::UnitFacing::OnEnable();
    resetRotationInput.RegisterStart<&UnitFacingXRTurn6DOF::ResetRotation>(this);
}

void UnitFacingXRTurn6DOF::OnDisable() {
    characters::UnitFacing::OnDisable();
    resetRotationInput.ForgetStart<&UnitFacingXRTurn6DOF::ResetRotation>(this);
}

void UnitFacingXRTurn6DOF::ResetRotation() {
    characters::Character* character = Character();
    if (character == nullptr) {
        return;
    }
    engine::Transform& transform = character->GetTransform();
    // The heading alone survives: yaw 90, pitch 20 and roll 10 end at yaw 90. A call during a
    // running reset starts over from the current rotation with the full duration.
    resetEnd =
        engine::maths::AngleAxis(engine::maths::Yaw(transform.Rotation()), engine::maths::kUp);
    if (resetDuration <= 0.0f) {
        transform.SetRotation(resetEnd);
        resetting = false;
    } else {
        resetStart = transform.Rotation();
        resetTimer = 0.0f;
        resetting = true;
    }
    ReportReset();
}

bool UnitFacingXRTurn6DOF::AdvanceReset(engine::Transform& character, float frameTime) {
    if (!resetting) {
        return false;
    }
    resetTimer += frameTime;
    // A duration set to 0 or less while a reset runs ends it at once instead of dividing by 0.
    const float t = resetDuration > 0.0f ? resetTimer / resetDuration : 1.0f;
    // With a duration of 0.5 and a timer of 0.52, t is 1.04: the clamp lands on resetEnd and the
    // raw value ends the reset. That last frame still returns true, so input resumes on the next
    // one.
    character.SetRotation(engine::maths::Nlerp(resetStart, resetEnd, std::clamp(t, 0.0f, 1.0f)));
    resetting = t < 1.0f;
    return true;
}

void UnitFacingXRTurn6DOF::DescribeOperations(engine::OperationVisitor& operations) {
    operations("ToggleRoll", [this](std::string_view) { ToggleRoll(); });
    operations("ResetRotation", [this](std::string_view) { ResetRotation(); });
}

}  // namespace tovra
