/*
 * Decides whether a jump is possible and lists the unit's parameters for a settings visitor.
 */
#include "tovra/platform/characters/UnitMotionController.h"

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

bool UnitMotionController::CanJump() const {
    // The flag is tested first, and a unit without a character counts as having free legs.
    // UnitMotion::Jump asks here, so a jump requested while the legs are busy is dropped, not kept
    // for later.
    if (!m_Jump.m_CanJump) {
        return false;
    }
    return Character() == nullptr || !Character()->Busy().AreLegsBusy();
}

void UnitMotionController::DescribeSettings(engine::SettingsVisitor& settings) {
    // The base adds the interaction radius and mode; without this call those two would be missing
    // from this unit's settings.
    UnitMotion::DescribeSettings(settings);
    settings("m_Speed", m_Speed, {"m/s", "Top speed on the ground."});
    settings("m_Rotation", m_Rotation, {"deg/s", "How fast the facing unit turns the character."});
    settings("m_Mass", m_Mass, {"kg", "The body's mass."});
    settings(
        "m_Height", m_Height,
        {"m", "The body's height (the XR driver replaces it with the tracked head's height)."});
    settings("m_Radius", m_Radius, {"m", "The body's radius."});
    settings("m_GravityUpwards", m_GravityUpwards,
             {"m/s²", "Gravity while rising (negative pulls down)."});
    settings("m_GravityDownwards", m_GravityDownwards,
             {"m/s²", "Gravity while falling (negative pulls down)."});
    settings("m_TerminalVelocity", m_TerminalVelocity,
             {"m/s", "The fastest fall (negative: downward)."});
    settings("m_Acceleration", m_Acceleration,
             "Whether and how fast speed builds up and falls off.");
    settings("m_Jump", m_Jump, "Whether and how high the character jumps.");
    settings("m_Dash", m_Dash, "Dashes in a row, in the air, and their cooldown.");
}

}  // namespace characters
