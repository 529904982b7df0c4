/*
 * Rotates the character by a fixed angle about world up each time stick x leaves the dead zone,
 * instead of turning while it is held. OnUpdate polls the inputs, compares this frame's stick with
 * the one kept in inputLastFrame, and applies and reports a step on the crossing. It does not call
 * the framework's own update, so the rotation here is the unit's whole turn.
 */
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"

#include <cmath>

#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

namespace {

constexpr char kNoPivot[] =
    "UnitFacingXRSnapTurn: the scene must set pivot; the stick does not turn the character";

}  // namespace

UnitFacingXRSnapTurn::UnitFacingXRSnapTurn()
    : m_Input(InputValueXRControllerJoystick::Create()),
      m_Axonometry(std::make_unique<characters::Axonometry>()) {}

void UnitFacingXRSnapTurn::OnUpdate() {
    UpdateOwnedInputs();
    characters::Character* character = Character();
    // Leaving here keeps inputLastFrame as it was, so the next comparison is with the last frame
    // that had a character.
    if (character == nullptr) {
        return;
    }
    if (m_Args.IsEmpty()) {
        m_Args = characters::Args(&character->GetGameObject(), &character->GetGameObject());
    }
    engine::Vector2 stick = m_Input.Read();
    // With snapDeadzone 0.5, x values of 0.2, 0.7, 0.9, 0.1, -0.8 snap at 0.7 and at -0.8; 0.9 is
    // still the same push. A jump from 0.8 straight to -0.8 does not snap. Both comparisons are
    // strict, so a dead zone of 0 never snaps.
    if (std::fabs(inputLastFrame.x) < snapDeadzone && std::fabs(stick.x) > snapDeadzone &&
        stick.x != 0.0f) {
        const engine::Transform* pivotTransform = pivot.GetTransform(m_Args);
        if (pivotTransform != nullptr) {
            // Only the sign of x matters: 0.6 and 1.0 turn equally far, and no frame time enters.
            float angle = stick.x > 0.0f ? snapAngle : -snapAngle;
            character->GetTransform().RotateAround(pivotTransform->Position(), engine::maths::kUp,
                                                   angle);
            // Reports the signed angle, so a listener can tell left from right.
            ReportSnapStep("yaw", angle);
        } else if (!reportedNoPivot_) {
            reportedNoPivot_ = true;
            engine::Log::Warning(kNoPivot);
        }
    }
    // Written on every frame, stepping or not, so a push needs a frame inside the band first.
    inputLastFrame = stick;
}

void UnitFacingXRSnapTurn::DescribeConfigurationProblems(engine::ConfigurationProblems& problems) {
    // As the turn's first frame will set them: about the character's own object.
    if (m_Args.IsEmpty() && Character() != nullptr) {
        // Stored in the unit, not just for this check, so the first frame finds the arguments
        // already set.
        m_Args = characters::Args(&Character()->GetGameObject(), &Character()->GetGameObject());
    }
    if (pivot.GetTransform(m_Args) == nullptr) {
        problems.Add(kNoPivot);
    }
}

void UnitFacingXRSnapTurn::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitFacing::DescribeSettings(settings);
    settings("m_Input", m_Input, "The stick: each push of x past the dead zone snaps once.");
    settings("pivot", pivot, "The point turned about (the head, usually).");
    settings("snapAngle", snapAngle, {"deg", "The angle of one snap."});
    settings("snapDeadzone", snapDeadzone, {"0..1", "How far x must go to count as a push."});
    settings("m_Axonometry", m_Axonometry,
             "How the facing is projected (the default projects nothing).");
}

}  // namespace tovra
