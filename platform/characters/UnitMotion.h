#pragma once
// Base of the motion slot: holds the character's movement parameters (supplied by the derived
// unit) and receives its movement requests. Player units ask it to move in a direction, to a
// position or to jump; the driver reads the movement type, move direction, move position and
// jump request in its frame and physics-step passes.
//
// Direction request rule: a request is refused only when the request held this frame has a
// higher priority; an accepted one replaces it. A velocity given in the character's own space
// is turned into world space by the character's rotation. Each accepted request updates the
// move direction at once: without UseAcceleration it becomes the requested velocity; with it,
// the move direction moves toward the request by min(r * dt, 1) of the difference, r being
// Acceleration when the request is longer than the current move direction and Deceleration
// otherwise, dt the frame delta of the character's time mode. The held request and the jump
// request are cleared after the character's frame pass (EndFramePass).

#include <memory>

#include "tovra/platform/characters/Unit.h"
#include "tovra/platform/engine/EnumDescription.h"
#include "tovra/platform/engine/Maths.h"

namespace characters {

class InteractionMode;

enum class Space { World = 0, Self = 1 };
const engine::EnumDescription& DescribeEnum(Space);

class UnitMotion : public Unit {
public:
    enum class MovementType { None = 0, MoveToDirection = 1, MoveToPosition = 2 };

    UnitMotion();
    ~UnitMotion() override;

    // ---- parameters, supplied by the derived unit --------------------------------------
    virtual float LinearSpeed() const = 0;
    virtual void SetLinearSpeed(float value) = 0;
    virtual float AngularSpeed() const = 0;
    virtual void SetAngularSpeed(float value) = 0;
    virtual float Mass() const = 0;
    virtual void SetMass(float value) = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float value) = 0;
    virtual float Radius() const = 0;
    virtual void SetRadius(float value) = 0;
    virtual float GravityUpwards() const = 0;
    virtual void SetGravityUpwards(float value) = 0;
    virtual float GravityDownwards() const = 0;
    virtual void SetGravityDownwards(float value) = 0;
    virtual float TerminalVelocity() const = 0;
    virtual void SetTerminalVelocity(float value) = 0;
    virtual bool UseAcceleration() const = 0;
    virtual void SetUseAcceleration(bool value) = 0;
    virtual float Acceleration() const = 0;
    virtual void SetAcceleration(float value) = 0;
    virtual float Deceleration() const = 0;
    virtual void SetDeceleration(float value) = 0;
    virtual bool CanJump() const = 0;
    virtual void SetCanJump(bool value) = 0;
    virtual int AirJumps() const = 0;
    virtual void SetAirJumps(int value) = 0;
    virtual float JumpForce() const = 0;
    virtual void SetJumpForce(float value) = 0;
    virtual float JumpCooldown() const = 0;
    virtual void SetJumpCooldown(float value) = 0;
    virtual int DashInSuccession() const = 0;
    virtual void SetDashInSuccession(int value) = 0;
    virtual bool DashInAir() const = 0;
    virtual void SetDashInAir(bool value) = 0;
    virtual float DashCooldown() const = 0;
    virtual void SetDashCooldown(float value) = 0;

    // ---- requests ----------------------------------------------------------------------
    // Returns whether the request was accepted.
    bool MoveToDirection(engine::Vector3 velocity, Space space, int priority);
    // Walks toward position at LinearSpeed; ends (movement type None) once the feet are within
    // stopDistance of it.
    bool MoveToPosition(engine::Vector3 position, float stopDistance, int priority);
    // Ends any movement: type None, move direction zero.
    bool StopMoving(int priority);

    // A jump with JumpForce; recorded only while the character is alive and CanJump reads true.
    void Jump();
    void Jump(float force);

    MovementType GetMovementType() const { return movementType_; }
    // World-space velocity the driver should reach.
    engine::Vector3 MoveDirection() const { return moveDirection_; }
    engine::Vector3 MovePosition() const { return movePosition_; }
    float StopDistance() const { return stopDistance_; }
    bool IsJumpRequested() const { return jumpRequested_; }
    float JumpRequestForce() const { return jumpForce_; }
    // Priority of the request held this frame; meaningful while HasHeldRequest().
    int HeldPriority() const { return heldPriority_; }
    bool HasHeldRequest() const { return hasHeldRequest_; }

    // Called by the character after its frame pass: drops the jump request and the held
    // request's priority (the move direction and type stay for the next physics steps).
    void EndFramePass();

    // ---- interaction settings ----------------------------------------------------------
    float InteractionRadius() const { return m_InteractionRadius; }
    void SetInteractionRadius(float radius) { m_InteractionRadius = radius; }
    characters::InteractionMode* InteractionMode() const { return m_InteractionMode.get(); }
    void SetInteractionMode(std::unique_ptr<characters::InteractionMode> mode);

    void OnUpdate() override;
    std::string ToString() const override { return "Motion"; }

    // Derived units call this first from their own DescribeSettings.
    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeState(engine::SettingsVisitor& state) override;

private:
    bool Accept(int priority);
    void ApplyVelocity(engine::Vector3 velocity);
    void AimAtPosition();

    float m_InteractionRadius = 2.0f;
    std::unique_ptr<characters::InteractionMode> m_InteractionMode;

    MovementType movementType_ = MovementType::None;
    engine::Vector3 moveDirection_{0.0f};
    engine::Vector3 movePosition_{0.0f};
    float stopDistance_ = 0.0f;
    int heldPriority_ = 0;
    bool hasHeldRequest_ = false;
    bool jumpRequested_ = false;
    float jumpForce_ = 0.0f;
};

const engine::EnumDescription& DescribeEnum(UnitMotion::MovementType);

}  // namespace characters
