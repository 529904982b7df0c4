/*
 * Turns the thumbstick into a horizontal direction for the character to face, measured against the
 * pivot's orientation. The framework's update does the turning and gets the direction from
 * GetDefaultDirection; the unit's inputs are polled after it. Without a pivot the direction is
 * zero, which is warned of once and also listed as a configuration problem.
 */
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn.h"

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
    "UnitFacingXRSmoothTurn: the scene must set pivot; the stick does not turn the character";

}  // namespace

UnitFacingXRSmoothTurn::UnitFacingXRSmoothTurn()
    : m_Input(InputValueXRControllerJoystick::Create()),
      m_Axonometry(std::make_unique<characters::Axonometry>()) {}

void UnitFacingXRSmoothTurn::OnUpdate() {
    // The turning comes before the poll, so whatever the poll refreshes first counts in the next
    // frame's turn.
    characters::UnitFacing::OnUpdate();
    UpdateOwnedInputs();
}

engine::Vector3 UnitFacingXRSmoothTurn::GetDefaultDirection() {
    characters::Character* character = Character();
    if (character == nullptr) {
        return engine::Vector3(0.0f);
    }
    // Filled on first use because the character is not known at construction, then kept for later
    // queries.
    if (m_Args.IsEmpty()) {
        m_Args = characters::Args(&character->GetGameObject(), &character->GetGameObject());
    }
    engine::Vector2 stick = m_Input.Read();
    float x = stick.x * sensitivity;
    // The dead zone is tested after the sensitivity, on each axis alone. With sensitivity 2 and
    // deadZone 0.5, a stick at (0.3, 0.2) becomes (0.6, 0.4) and then (0.6, 0). The negated test
    // also turns a NaN into 0.
    if (!(std::fabs(x) > deadZone)) {
        x = 0.0f;
    }
    float y = stick.y * sensitivity;
    if (!(std::fabs(y) > deadZone)) {
        y = 0.0f;
    }
    const engine::Transform* pivotTransform = pivot.GetTransform(m_Args);
    if (pivotTransform == nullptr) {
        // The query can come every frame, so the flag limits the warning to one for the life of
        // the unit.
        if (!reportedNoPivot_) {
            reportedNoPivot_ = true;
            engine::Log::Warning(kNoPivot);
        }
        return DecideDirection(engine::Vector3(0.0f));
    }
    // Stick y runs along the pivot's forward axis, so it shapes the direction as much as x does.
    // Flattening comes last because a tilted pivot gives the result a vertical part.
    engine::Vector3 direction =
        engine::maths::Flatten(pivotTransform->TransformDirection(engine::Vector3(x, 0.0f, y)));
    return DecideDirection(direction);
}

void UnitFacingXRSmoothTurn::DescribeConfigurationProblems(
    engine::ConfigurationProblems& problems) {
    // As the turn's first frame will set them: about the character's own object.
    if (m_Args.IsEmpty() && Character() != nullptr) {
        m_Args = characters::Args(&Character()->GetGameObject(), &Character()->GetGameObject());
    }
    if (pivot.GetTransform(m_Args) == nullptr) {
        problems.Add(kNoPivot);
    }
}

void UnitFacingXRSmoothTurn::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitFacing::DescribeSettings(settings);
    settings("m_Input", m_Input, "The stick whose x turns the character.");
    settings("pivot", pivot, "The point turned about (the head, usually).");
    settings("sensitivity", sensitivity, "Factor on the stick before the dead zone.");
    settings("deadZone", deadZone, {"0..1", "Stick values at or below this do not turn."});
    settings("m_Axonometry", m_Axonometry,
             "How the facing is projected (the default projects nothing).");
}

}  // namespace tovra
