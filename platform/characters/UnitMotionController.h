/*
 * Stores the movement parameters as plain fields behind UnitMotion's virtual getters and setters,
 * so the base's request handling and the facing unit read them without knowing this class. The
 * setters write straight through with no range check, and a new value counts from the next read.
 * Acceleration, jump and dash parameters are grouped in structs of their own.
 */
#pragma once
// The framework's plain motion unit: every parameter a setting of its own. The slot's default on
// a new character, and the motion unit of test and example characters.

#include <memory>

#include "tovra/platform/characters/MotionAcceleration.h"
#include "tovra/platform/characters/MotionDash.h"
#include "tovra/platform/characters/MotionJump.h"
#include "tovra/platform/characters/UnitMotion.h"

namespace characters {

class UnitMotionController : public UnitMotion {
public:
    // Sets the pace of position requests only; a direction request brings its own velocity, which
    // UnitMotion does not limit to this.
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
    // When false, ApplyVelocity takes over the requested velocity at once and reads neither rate
    // below.
    bool UseAcceleration() const override { return m_Acceleration.m_UseAcceleration; }
    void SetUseAcceleration(bool value) override { m_Acceleration.m_UseAcceleration = value; }
    // Works as a rate per second at which the gap to a longer request closes: 10 with a delta of
    // 0.02 s closes a fifth of what remains.
    float Acceleration() const override { return m_Acceleration.m_Acceleration; }
    void SetAcceleration(float value) override { m_Acceleration.m_Acceleration = value; }
    float Deceleration() const override { return m_Acceleration.m_Deceleration; }
    void SetDeceleration(float value) override { m_Acceleration.m_Deceleration = value; }
    // The flag, and the character's legs free.
    bool CanJump() const override;
    // Changes the flag alone, so CanJump can still read false afterwards while the legs are busy.
    void SetCanJump(bool value) override { m_Jump.m_CanJump = value; }
    int AirJumps() const override { return m_Jump.m_AirJumps; }
    void SetAirJumps(int value) override { m_Jump.m_AirJumps = value; }
    // Used by the Jump overload without an argument; the other one takes its force from the
    // caller.
    float JumpForce() const override { return m_Jump.m_JumpForce; }
    void SetJumpForce(float value) override { m_Jump.m_JumpForce = value; }
    float JumpCooldown() const override { return m_Jump.m_JumpCooldown; }
    void SetJumpCooldown(float value) override { m_Jump.m_JumpCooldown = value; }
    int DashInSuccession() const override { return m_Dash.m_InSuccession; }
    void SetDashInSuccession(int value) override { m_Dash.m_InSuccession = value; }
    bool DashInAir() const override { return m_Dash.m_DashInAir; }
    void SetDashInAir(bool value) override { m_Dash.m_DashInAir = value; }
    float DashCooldown() const override { return m_Dash.m_Cooldown; }
    void SetDashCooldown(float value) override { m_Dash.m_Cooldown = value; }

    std::string ToString() const override { return "Motion Controller"; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;

protected:
    float m_Speed = 4.0f;
    // TurnToward divides 360 by this to get its smoothing time, so 1800 gives 0.2 s and 900 gives
    // 0.4 s. At zero or below the character does not turn at all.
    float m_Rotation = 1800.0f;
    float m_Mass = 80.0f;
    float m_Height = 2.0f;
    float m_Radius = 0.2f;
    float m_GravityUpwards = -9.81f;
    float m_GravityDownwards = -9.81f;
    // Signed like the gravities, so a faster permitted fall is a smaller number: -60 allows more
    // than -53.
    float m_TerminalVelocity = -53.0f;
    MotionAcceleration m_Acceleration;
    MotionJump m_Jump;
    MotionDash m_Dash;
};

}  // namespace characters
