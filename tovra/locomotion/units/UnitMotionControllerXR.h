#pragma once
// The XR character's motion unit: the movement parameters the driver and the player units read
// (speed, turning speed, mass, height, radius, gravity while rising and falling, terminal
// velocity, acceleration and jump values). Requests are handled by the framework's motion base.
// It also keeps the two interact buttons running, whose handlers do nothing yet.

#include <memory>

#include "platform/characters/InputPropertyButton.h"
#include "platform/characters/MotionAcceleration.h"
#include "platform/characters/MotionDash.h"
#include "platform/characters/MotionJump.h"
#include "platform/characters/UnitMotion.h"

namespace tovra {

class TovraInteraction;

class UnitMotionControllerXR : public characters::UnitMotion {
public:
    float LinearSpeed() const override { return m_Speed; }
    void SetLinearSpeed(float value) override { m_Speed = value; }
    float AngularSpeed() const override { return m_Rotation; }
    void SetAngularSpeed(float value) override { m_Rotation = value; }
    float Mass() const override { return m_Mass; }
    void SetMass(float value) override { m_Mass = value; }
    float Height() const override { return m_Height; }
    void SetHeight(float value) override { m_Height = value; }
    float Radius() const override { return m_Radius; }
    void SetRadius(float value) override { m_Radius = value; }
    float GravityUpwards() const override { return m_GravityUpwards; }
    void SetGravityUpwards(float value) override { m_GravityUpwards = value; }
    float GravityDownwards() const override { return m_GravityDownwards; }
    void SetGravityDownwards(float value) override { m_GravityDownwards = value; }
    float TerminalVelocity() const override { return m_TerminalVelocity; }
    void SetTerminalVelocity(float value) override { m_TerminalVelocity = value; }

    bool UseAcceleration() const override { return m_Acceleration.m_UseAcceleration; }
    void SetUseAcceleration(bool value) override { m_Acceleration.m_UseAcceleration = value; }
    float Acceleration() const override { return m_Acceleration.m_Acceleration; }
    void SetAcceleration(float value) override { m_Acceleration.m_Acceleration = value; }
    float Deceleration() const override { return m_Acceleration.m_Deceleration; }
    void SetDeceleration(float value) override { m_Acceleration.m_Deceleration = value; }

    // False while the flag is clear or the character's legs are busy; read afresh every time.
    bool CanJump() const override;
    void SetCanJump(bool value) override { m_Jump.m_CanJump = value; }
    int AirJumps() const override { return m_Jump.m_AirJumps; }
    void SetAirJumps(int value) override { m_Jump.m_AirJumps = value; }
    float JumpForce() const override { return m_Jump.m_JumpForce; }
    void SetJumpForce(float value) override { m_Jump.m_JumpForce = value; }
    float JumpCooldown() const override { return m_Jump.m_JumpCooldown; }
    void SetJumpCooldown(float value) override { m_Jump.m_JumpCooldown = value; }

    // The dash record comes with stored settings; without one these read a new record's values.
    int DashInSuccession() const override;
    void SetDashInSuccession(int value) override { Dash().m_InSuccession = value; }
    bool DashInAir() const override;
    void SetDashInAir(bool value) override { Dash().m_DashInAir = value; }
    float DashCooldown() const override;
    void SetDashCooldown(float value) override { Dash().m_Cooldown = value; }

    void OnStartup(characters::Character& character) override;
    void OnDispose(characters::Character& character) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void LeftInteract() {}
    void RightInteract() {}

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    float m_Speed = 4.0f;
    float m_Rotation = 1800.0f;
    float m_Mass = 80.0f;
    float m_Height = 2.0f;
    float m_Radius = 0.2f;
    float m_GravityUpwards = -9.81f;
    float m_GravityDownwards = -9.81f;
    float m_TerminalVelocity = -53.0f;
    characters::MotionAcceleration m_Acceleration;
    characters::MotionJump m_Jump;
    std::unique_ptr<characters::MotionDash> m_Dash;
    characters::InputPropertyButton leftInteractButton;
    characters::InputPropertyButton rightInteractButton;
    // The character's XR interaction part, for scenes that wire it; nothing reads it.
    TovraInteraction* interact = nullptr;

private:
    characters::MotionDash& Dash();
};

}  // namespace tovra
