#pragma once
// The XR character's driver: moves the character's root through a physics rigid body whose
// capsule (the body collider) it refits every frame under the tracked head, as tall as the head
// is high, keeping the feet on the ground and the head where the player holds it. Each physics
// step it senses the ground, applies gravity (separate factors rising and falling), holds the
// fall to the terminal velocity, reports landings and steers the body toward the motion unit's
// desired movement, within its speed limit and never past it, with a drag that eases it off.
// Jumps are applied in the frame pass. `flying` lets the vertical part of the movement through.

#include <array>
#include <memory>

#include "tovra/embodiment/YawFollower.h"
#include "tovra/platform/characters/Axonometry.h"
#include "tovra/platform/characters/SmoothedVector3.h"
#include "tovra/platform/characters/UnitDriver.h"
#include "tovra/platform/engine/LayerMask.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/physics/PhysicsMaterial.h"
#include "tovra/platform/physics/RaycastHit.h"
#include "tovra/platform/physics/Rigidbody.h"

namespace characters {
class UnitMotion;
}
namespace physics {
class CapsuleCollider;
}

namespace tovra {

class TovraCharacter;

class UnitDriverRigidbodyXR : public characters::UnitDriver {
public:
    UnitDriverRigidbodyXR();

    // ---- properties --------------------------------------------------------------------
    engine::Vector3 WorldMoveDirection() const override;
    engine::Vector3 LocalMoveDirection() const override;
    float SkinWidth() const override { return 0.0f; }
    bool IsGrounded() const override { return m_IsGrounded; }
    engine::Vector3 FloorNormal() const override { return m_FloorNormal.Current(); }
    bool Collision() const override;
    void SetCollision(bool enabled) override;
    characters::Axonometry* Axonometry() const override { return m_Axonometry.get(); }
    void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) override {
        m_Axonometry = std::move(rule);
    }

    // ---- framework operations ----------------------------------------------------------
    void OnStartup(characters::Character& character) override;
    void OnDispose(characters::Character& character) override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDrawGizmos() override;

    // `position` names the feet: the root stands half a body height above it.
    void SetPosition(engine::Vector3 position) override;
    void SetRotation(engine::Quaternion rotation) override;
    void SetScale(engine::Vector3 scale) override;
    void AddPosition(engine::Vector3 amount) override;
    void AddRotation(engine::Quaternion amount) override;
    void AddScale(engine::Vector3 scale) override;
    void ResetVerticalVelocity() override;

    std::string ToString() const override { return "Rigidbody"; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;
    void DescribeState(engine::SettingsVisitor& state) override;
    // The drag (1/s) that slowed the body's steered velocity in the last step: the motion
    // unit's deceleration while the movement asked for is slower than the body, else 0. The
    // driver applies it itself, so the rigid body's own drag stays 0.
    float AppliedDrag() const { return appliedDrag_; }

    // ---- settings ----------------------------------------------------------------------
    std::unique_ptr<physics::PhysicsMaterial> m_Material;
    physics::RigidbodyInterpolation m_Interpolation = physics::RigidbodyInterpolation::Interpolate;
    float m_GroundDistance = 0.1f;
    engine::LayerMask m_GroundMask = engine::LayerMask::Everything();
    std::unique_ptr<characters::Axonometry> m_Axonometry;
    bool flying = false;
    // Required.
    engine::Ref<physics::CapsuleCollider> bodyCollider;

    // ---- state -------------------------------------------------------------------------
    engine::Ref<physics::Rigidbody> m_Rigidbody;
    std::array<physics::RaycastHit, 1> m_HitsBuffer{};
    float m_LastVerticalSpeed = 0.0f;
    bool m_IsGrounded = false;
    characters::SmoothedVector3 m_FloorNormal;
    int m_GroundFrame = -100;
    float m_GroundTime = -100.0f;
    float m_JumpTime = -100.0f;
    engine::Ref<TovraCharacter> myChara;

protected:
    virtual void UpdateProperties();
    virtual void CheckGround(characters::UnitMotion& motion);
    virtual void UpdateJump(characters::UnitMotion& motion);
    virtual void UpdateGravity(characters::UnitMotion& motion);
    virtual void UpdateTranslation(characters::UnitMotion& motion);
    virtual engine::Vector3 UpdateMoveToDirection(characters::UnitMotion& motion);
    virtual engine::Vector3 UpdateMoveToPosition(characters::UnitMotion& motion);

private:
    void OnStartRagdoll();
    void OnEndRagdoll();
    void FitBodyUnderHead(characters::UnitMotion& motion);
    void KeepFeetAndHeadInPlace(engine::Vector3 feet, float height);
    // The push of one step with acceleration on, given the velocity this step's drag leaves:
    // toward the movement asked for, never past it nor past the speed limit; at or above the
    // limit only what slows an axis down.
    static engine::Vector3 LimitPush(engine::Vector3 afterDrag, engine::Vector3 push,
                                     engine::Vector3 wanted, float linearSpeed, float step);
    // With acceleration off: what brings the steered velocity to the movement asked for (within
    // the speed limit) in one step, as long as it stays within `acceleration`.
    static engine::Vector3 FollowAtOnce(engine::Vector3 steered, engine::Vector3 wanted,
                                        float linearSpeed, float acceleration, float step);
    void SyncTransforms();
    engine::Transform& Root() const;

    // Turns the body with the head's yaw.
    YawFollower bodyTurn_;
    bool reportedNoHead_ = false;
    bool reportedNoOrigin_ = false;
    float appliedDrag_ = 0.0f;
};

}  // namespace tovra
