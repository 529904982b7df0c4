/*
 * Turns pushes of the stick into fixed rotation steps, with joystickReset as the latch that lets
 * one push give one step. The order within a frame matters: a running reset takes the whole frame,
 * otherwise the buttons are polled and their handlers run, and then the stick is read. A roll
 * toggle pressed in this frame therefore already counts for this frame's step. The base class
 * supplies the reset and its button; this class adds the roll button, whose handler changes what a
 * horizontal push means.
 */
#include "tovra/locomotion/units/UnitFacingXRSnapTurn6DOF.h"

#include <cmath>

#include "tovra/input/InputXRButtonPress.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/Clock.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

namespace {
// The stick must be more than 0.1 from the centre to step, and less to arm the next step.
constexpr float kArmedRadiusSquared = 0.01f;
}  // namespace

UnitFacingXRSnapTurn6DOF::UnitFacingXRSnapTurn6DOF()
    : toggleRollInput(InputXRButtonPress::Create(XRButtons::GripButton)) {}

// The base call registers the reset handler and this one adds the roll handler; OnDisable has to
// forget the same pair.
void UnitFacingXRSnapTurn6DOF::OnEnable() {
    UnitFacingXRTurn6DOF::OnEnable();
    toggleRollInput.RegisterStart<&UnitFacingXRSnapTurn6DOF::ToggleRoll>(this);
}

void UnitFacingXRSnapTurn6DOF::OnDisable() {
    UnitFacingXRTurn6DOF::OnDisable();
    toggleRollInput.ForgetStart<&UnitFacingXRSnapTurn6DOF::ToggleRoll>(this);
}

void UnitFacingXRSnapTurn6DOF::OnUpdate() {
    characters::Character* character = Character();
    if (character == nullptr) {
        return;
    }
    engine::Transform& transform = character->GetTransform();
    // While resetting the stick is not read, so the armed state keeps its value.
    if (AdvanceReset(transform, character->GetClock().DeltaTime())) {
        return;
    }

    UpdateOwnedInputs();

    engine::Vector2 stick = m_Input.Read();
    float q = stick.x * stick.x + stick.y * stick.y;
    // Both sides are squared, which saves a root: a push of (0.08, 0.08) gives q = 0.0128 and
    // steps. At exactly 0.01 the latch keeps its state, as neither this test nor the one below
    // passes.
    if (joystickReset && q > kArmedRadiusSquared) {
        float a = std::fabs(std::atan2(stick.y, stick.x)) * engine::maths::kRadiansToDegrees;
        engine::Vector3 euler(0.0f);
        const char* axis = "pitch";
        // The angle runs from 0 (right) to 180 (left), with up and down folded together. With
        // snapAngle 15, a push of (0.6, 0.3) is at about 27 degrees and yaws by 15; (-0.2, 0.5) is
        // at about 112 and pitches by -15.
        if (a <= 45.0f || a >= 135.0f) {
            float angle = stick.x >= 0.0f ? snapAngle : -snapAngle;
            (isRollMode ? euler.z : euler.y) = angle;
            axis = isRollMode ? "roll" : "yaw";
        } else {
            euler.x = stick.y >= 0.0f ? -snapAngle : snapAngle;
        }
        // Taken in the character's own axes: the step multiplies on the right.
        transform.SetRotation(transform.Rotation() * engine::maths::Euler(euler));
        // One component of euler at most is set, so the sum is the signed angle of the step.
        ReportSnapStep(axis, euler.x + euler.y + euler.z);
        joystickReset = false;
    }
    if (q < kArmedRadiusSquared) {
        joystickReset = true;
    }
}

void UnitFacingXRSnapTurn6DOF::ToggleRoll() {
    isRollMode = !isRollMode;
    ReportRollToggle(isRollMode);
}

void UnitFacingXRSnapTurn6DOF::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitFacing::DescribeSettings(settings);
    settings("m_Input", m_Input,
             "The stick: each push snaps once (x turns, y pitches; x rolls in roll mode).");
    settings("resetRotationInput", resetRotationInput, "Starts the timed return to upright.");
    settings("toggleRollInput", toggleRollInput, "Toggles roll mode.");
    settings("resetDuration", resetDuration, {"s", "How long the return to upright takes."});
    settings("snapAngle", snapAngle, {"deg", "The angle of one snap."});
    settings("pivot", pivot, "The point turned about (the head, usually).");
    settings("head", head, "The tracked head, for the axes turned about.");
    settings("m_Axonometry", m_Axonometry,
             "How the facing is projected (the default projects nothing).");
}

}  // namespace tovra
