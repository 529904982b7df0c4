#include "tovra/locomotion/units/UnitMotionControllerXR.h"

#include "platform/characters/Character.h"
#include "platform/engine/SettingsVisitor.h"

namespace tovra {

namespace {
const characters::MotionDash kNewDashRecord;
}

bool UnitMotionControllerXR::CanJump() const {
    if (!m_Jump.m_CanJump) {
        return false;
    }
    const characters::Character* character = Character();
    return character == nullptr || !character->Busy().AreLegsBusy();
}

characters::MotionDash& UnitMotionControllerXR::Dash() {
    if (m_Dash == nullptr) {
        m_Dash = std::make_unique<characters::MotionDash>();
    }
    return *m_Dash;
}

int UnitMotionControllerXR::DashInSuccession() const {
    return (m_Dash ? *m_Dash : kNewDashRecord).m_InSuccession;
}

bool UnitMotionControllerXR::DashInAir() const {
    return (m_Dash ? *m_Dash : kNewDashRecord).m_DashInAir;
}

float UnitMotionControllerXR::DashCooldown() const {
    return (m_Dash ? *m_Dash : kNewDashRecord).m_Cooldown;
}

void UnitMotionControllerXR::OnStartup(characters::Character& character) {
    characters::UnitMotion::OnStartup(character);
}

void UnitMotionControllerXR::OnDispose(characters::Character& character) {
    characters::UnitMotion::OnDispose(character);
    leftInteractButton.OnDispose();
    rightInteractButton.OnDispose();
}

void UnitMotionControllerXR::OnEnable() {
    characters::UnitMotion::OnEnable();
    leftInteractButton.RegisterStart<&UnitMotionControllerXR::LeftInteract>(this);
    rightInteractButton.RegisterStart<&UnitMotionControllerXR::RightInteract>(this);
}

void UnitMotionControllerXR::OnDisable() {
    characters::UnitMotion::OnDisable();
}

void UnitMotionControllerXR::OnUpdate() {
    characters::UnitMotion::OnUpdate();
    leftInteractButton.OnUpdate();
    rightInteractButton.OnUpdate();
}

void UnitMotionControllerXR::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitMotion::DescribeSettings(settings);
    settings("m_Speed", m_Speed);
    settings("m_Rotation", m_Rotation);
    settings("m_Mass", m_Mass);
    settings("m_Height", m_Height);
    settings("m_Radius", m_Radius);
    settings("m_GravityUpwards", m_GravityUpwards);
    settings("m_GravityDownwards", m_GravityDownwards);
    settings.FormerKey("m_Gravity", [this](float gravity) {
        m_GravityUpwards = gravity;
        m_GravityDownwards = gravity;
    });
    settings("m_TerminalVelocity", m_TerminalVelocity);
    settings("m_Acceleration", m_Acceleration);
    settings("m_Jump", m_Jump);
    settings("m_Dash", m_Dash);
    settings("leftInteractButton", leftInteractButton);
    settings("rightInteractButton", rightInteractButton);
}

}  // namespace tovra
