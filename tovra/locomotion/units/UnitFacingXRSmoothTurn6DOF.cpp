/*
 * Rotates the character about the pivot by the stick, one axis at a time, and gives a running
 * reset precedence over the stick. Each frame advances the reset first; only when none is running
 * are the inputs polled, the axes taken from the head's yaw and the turn applied. The roll flag,
 * flipped by ToggleRoll, decides whether stick x yaws or rolls. The base class's OnEnable and
 * OnDisable must run along with this unit's own, which connect and disconnect the toggle button.
 */
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn6DOF.h"

#include <cmath>

#include <fmt/format.h>

#include "tovra/input/InputXRButtonPress.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/Clock.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

namespace {

constexpr char kNoHead[] =
    "UnitFacingXRSmoothTurn6DOF: the scene must set head; the stick does not turn the character";
constexpr char kNoPivot[] =
    "UnitFacingXRSmoothTurn6DOF: the scene must set pivot; the stick does not turn the character";

}  // namespace

UnitFacingXRSmoothTurn6DOF::UnitFacingXRSmoothTurn6DOF()
    : rollToggleInput(InputXRButtonPress::Create(XRButtons::GripButton)) {}

void UnitFacingXRSmoothTurn6DOF::OnEnable() {
    UnitFacingXRTurn6DOF::OnEnable();
    // Must be matched by ForgetStart with the same method and object in OnDisable, or the button
    // would go on calling a disabled unit.
    rollToggleInput.RegisterStart<&UnitFacingXRSmoothTurn6DOF::ToggleRoll>(this);
}

void UnitFacingXRSmoothTurn6DOF::OnDisable() {
    UnitFacingXRTurn6DOF::OnDisable();
    rollToggleInput.ForgetStart<&UnitFacingXRSmoothTurn6DOF::ToggleRoll>(this);
}

void UnitFacingXRSmoothTurn6DOF::OnUpdate() {
    characters::Character* character = Character();
    if (character == nullptr) {
        return;
    }
    if (m_Args.IsEmpty()) {
        m_Args = characters::Args(&character->GetGameObject(), &character->GetGameObject());
    }
    engine::Transform& transform = character->GetTransform();
    const float frameTime = character->GetClock().DeltaTime();
    // While a reset runs, the frame ends here: the stick must not add to a rotation that the reset
    // overwrites from its own start and end.
    if (AdvanceReset(transform, frameTime)) {
        return;
    }

    UpdateOwnedInputs();

    engine::Vector2 stick = m_Input.Read();
    const engine::Transform* headTransform = head.Get();
    // Checked before the stick is looked at, so a missing head is warned of even with the stick at
    // rest. A missing pivot is noticed only once a push passes a dead zone.
    if (headTransform == nullptr) {
        if (!reportedNoHead_) {
            reportedNoHead_ = true;
            engine::Log::Warning(kNoHead);
        }
        return;
    }
    // The head's heading alone sets the axes, so they stay horizontal whatever its pitch and roll.
    engine::Quaternion heading =
        engine::maths::AngleAxis(engine::maths::Yaw(headTransform->Rotation()), engine::maths::kUp);
    engine::Vector3 forward = heading * engine::maths::kForward;
    engine::Vector3 right = heading * engine::maths::kRight;

    float xs = 0.0f;
    float ys = 0.0f;
    // Only the stronger axis survives, so a slightly slanted push does not turn and pitch
    // together: (0.8, 0.5) gives xs 0.8 and ys 0. On a tie, such as (0.6, 0.6), y wins.
    if (std::fabs(stick.x) > std::fabs(stick.y)) {
        xs = stick.x;
    } else {
        ys = stick.y;
    }
    // The dead zones are compared with the raw stick, before sensitivity, and the value is not
    // rescaled past them. With deadzoneX 0.3, a push just beyond it starts at about 0.3 of full
    // speed.
    const bool turnX = std::fabs(xs) > deadzoneX;
    const bool turnY = std::fabs(ys) > deadzoneY;
    if (!turnX && !turnY) {
        return;
    }
    const engine::Transform* pivotTransform = pivot.GetTransform(m_Args);
    if (pivotTransform == nullptr) {
        if (!reportedNoPivot_) {
            reportedNoPivot_ = true;
            engine::Log::Warning(kNoPivot);
        }
        return;
    }
    const engine::Vector3 point = pivotTransform->Position();
    // Scaling by the frame time makes the speed independent of the frame rate: xs 0.8 at
    // sensitivity 90 over a 0.02 s frame turns 1.44 degrees. Rolling uses the head's level
    // forward, while yaw uses world up whatever the character's tilt.
    if (turnX) {
        transform.RotateAround(point, roll ? forward : engine::maths::kUp,
                               xs * sensitivity * frameTime);
    }
    // The sign is reversed, so a positive y gives a negative angle about the right axis. Roll mode
    // does not affect this axis.
    if (turnY) {
        transform.RotateAround(point, right, -ys * sensitivity * frameTime);
    }
}

void UnitFacingXRSmoothTurn6DOF::ToggleRoll() {
    roll = !roll;
    // The words are spelled out because fmt would print a bool in lower case.
    engine::Log::Info(fmt::format("Toggled roll to {0}", roll ? "True" : "False"));
    ReportRollToggle(roll);
}

void UnitFacingXRSmoothTurn6DOF::DescribeConfigurationProblems(
    engine::ConfigurationProblems& problems) {
    // Both checks run, so a scene lacking head and pivot hears of both at once, whereas OnUpdate
    // stops at the missing head.
    if (!head) {
        problems.Add(kNoHead);
    }
    // As the turn's first frame will set them: about the character's own object.
    if (m_Args.IsEmpty() && Character() != nullptr) {
        m_Args = characters::Args(&Character()->GetGameObject(), &Character()->GetGameObject());
    }
    if (pivot.GetTransform(m_Args) == nullptr) {
        problems.Add(kNoPivot);
    }
}

void UnitFacingXRSmoothTurn6DOF::DescribeSettings(engine::SettingsVisitor& settings) {
    // Calls UnitFacing directly, past the UnitFacingXRTurn6DOF level, so inherited settings such
    // as head and resetDuration are listed here. One added to that base appears only if it is
    // listed here too.
    characters::UnitFacing::DescribeSettings(settings);
    settings("m_Input", m_Input, "The stick: x turns about up, y pitches.");
    settings("rollToggleInput", rollToggleInput,
             "Toggles roll mode: x then rolls instead of turning.");
    settings("resetRotationInput", resetRotationInput, "Starts the timed return to upright.");
    settings("resetDuration", resetDuration, {"s", "How long the return to upright takes."});
    settings("pivot", pivot, "The point turned about (the head, usually).");
    settings("sensitivity", sensitivity, {"deg/s", "Turning speed at full stick."});
    settings("deadzoneX", deadzoneX, {"0..1", "Stick x at or below this does not turn."});
    settings("deadzoneY", deadzoneY, {"0..1", "Stick y at or below this does not pitch."});
    settings("head", head, "The tracked head, for the axes turned about.");
    settings("m_Axonometry", m_Axonometry,
             "How the facing is projected (the default projects nothing).");
}

}  // namespace tovra
