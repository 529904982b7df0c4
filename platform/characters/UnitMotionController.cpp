#include "tovra/platform/characters/UnitMotionController.h"

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

bool UnitMotionController::CanJump() const {
    if (!m_Jump.m_CanJump) {
        return false;
    }
    return Character() == nullptr || !Character()->Busy().AreLegsBusy();
}

void UnitMotionController::DescribeSettings(engine::SettingsVisitor& settings) {
    UnitMotion::DescribeSettings(settings);
    settings("m_Speed", m_Speed);
    settings("m_Rotation", m_Rotation);
    settings("m_Mass", m_Mass);
    settings("m_Height", m_Height);
    settings("m_Radius", m_Radius);
    settings("m_GravityUpwards", m_GravityUpwards);
    settings("m_GravityDownwards", m_GravityDownwards);
    settings("m_TerminalVelocity", m_TerminalVelocity);
    settings("m_Acceleration", m_Acceleration);
    settings("m_Jump", m_Jump);
    settings("m_Dash", m_Dash);
}

}  // namespace characters
