#pragma once
// A simulated body whose frame is its scene object's transform. The colliders on its object and
// on its children (unless a nearer body claims them) make its shape. Code drives it with
// velocities and forces; the physics world steps it once per fixed step and writes the result
// back to the transform. Moving the transform by code teleports the body.

#include <cstdint>
#include <memory>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/EnumDescription.h"
#include "tovra/platform/engine/Maths.h"

class btCompoundShape;
class btRigidBody;
class btTransform;

namespace physics {

class Collider;
class PhysicsWorld;

// What the transform shows between steps: the last step's pose, a blend of the last two, or a
// guess ahead from the last one.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };
const engine::EnumDescription& DescribeEnum(RigidbodyInterpolation);

// Continuous modes sweep a fast body's motion so that it cannot pass through thin geometry.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};
const engine::EnumDescription& DescribeEnum(CollisionDetectionMode);

// Axes (world axes) along or about which the body does not move.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

// How AddForce's vector changes the velocity at the next step: force (F/m·dt), acceleration
// (a·dt), impulse (J/m) or velocity change (v).
enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };
const engine::EnumDescription& DescribeEnum(ForceMode);

class Rigidbody : public engine::Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    engine::Vector3 Velocity() const;
    void SetVelocity(engine::Vector3 velocity);
    // Radians per second about each world axis.
    engine::Vector3 AngularVelocity() const;
    void SetAngularVelocity(engine::Vector3 velocity);
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: each step the velocity is divided by 1 + drag·dt.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Whether the world's gravity pulls this body.
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // A kinematic body follows its transform; forces and contacts do not move it.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    RigidbodyInterpolation Interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Applied at the next physics step; ignored by a kinematic body.
    void AddForce(engine::Vector3 force, ForceMode mode = ForceMode::Force);

    // Moves the body by `offset` (world space) at once: in the simulation, in the two poses kept
    // for interpolation and in what its transform shows, so an interpolated body glides on between
    // its steps as before. Moving the transform instead teleports the body to what it shows.
    void Translate(engine::Vector3 offset);

    // The body's pose in the simulation (the transform may show an interpolated one).
    engine::Vector3 Position() const;
    engine::Quaternion Rotation() const;

    // The colliders that make the body's solid shape, and its triggers.
    const std::vector<Collider*>& Colliders() const { return solids_; }
    const std::vector<Collider*>& Triggers() const { return triggers_; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeState(engine::SettingsVisitor& state) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class PhysicsWorld;

    // Where Bullet's body stands when the body's frame is at this pose.
    btTransform BulletPose(engine::Vector3 position, engine::Quaternion rotation) const;
    void SetOffset(engine::Vector3 position, engine::Quaternion rotation);
    // The offset as Bullet's transform, and its inverse, as they are worked out from it.
    btTransform OffsetFrame() const;
    btTransform OffsetFrameInverse() const;
    // False for a value that is not finite, with a warning the first time for each `what`.
    bool AcceptsFinite(engine::Vector3 value, const char* what);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Until the body is in a world its velocities live here.
    engine::Vector3 velocity_{0.0f};
    engine::Vector3 angularVelocity_{0.0f};
    // Velocity changes asked for since the last step, by how they scale.
    engine::Vector3 pendingForce_{0.0f};
    engine::Vector3 pendingAcceleration_{0.0f};
    engine::Vector3 pendingImpulse_{0.0f};
    engine::Vector3 pendingVelocityChange_{0.0f};

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> solids_;
    std::vector<Collider*> triggers_;
    // The last two simulated poses, for interpolation.
    engine::Vector3 previousPosition_{0.0f};
    engine::Quaternion previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 currentPosition_{0.0f};
    engine::Quaternion currentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // A body with one solid collider gives Bullet that collider's shape itself (Bullet's
    // compound pairs allocate whenever they form); Bullet's body then sits at the shape's pose,
    // this offset from the body's frame. With several colliders it is the compound, unmoved.
    engine::Vector3 offsetPosition_{0.0f};
    engine::Quaternion offsetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The bytes of OffsetFrame and OffsetFrameInverse, kept with the offset: a body is placed and
    // read back several times a step, and a rotation's matrix is dear to work out each time.
    alignas(16) unsigned char offsetFrame_[64];
    alignas(16) unsigned char offsetFrameInverse_[64];
    // Continuous detection: a sphere this big, at this point of Bullet's body, is swept over
    // every step longer than the threshold.
    engine::Vector3 sweepCenter_{0.0f};
    float sweepRadius_ = 0.0f;
    float sweepThreshold_ = 0.0f;
    std::uint64_t stamp_ = 0;
    bool showingBlend_ = false;
    // The blended pose last written to the transform, to tell what code changed since.
    engine::Vector3 shownPosition_{0.0f};
    engine::Quaternion shownRotation_ = engine::maths::Identity();
    // The set of colliders changed: the Bullet body must be put back into the world.
    bool structureDirty_ = false;
    // While Bullet's body holds its only collider's shape itself, nothing reads the compound:
    // the poses of its children are brought up to date when it is needed again, not every time
    // that collider moves on the body.
    bool compoundPosesStale_ = false;
    // Moved while the world takes up the transforms: Bullet's box around it is worked out when
    // that is done.
    bool boxOwed_ = false;
    // A collider moved or resized: mass properties must be worked out again.
    bool massDirty_ = true;
    // What kinds of value that are not finite were refused and logged already.
    std::vector<const char*> refusedKinds_;
};

}  // namespace physics
