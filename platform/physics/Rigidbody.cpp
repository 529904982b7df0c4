/*
 * Holds a body's settings and carries motion between game code and Bullet. While world_ is null,
 * velocities live in the object's own fields and the pose in its transform; once it is set, both
 * are read from Bullet's body instead. Kinematic and constraint changes reach the world at once, a
 * new mass or detection mode only raises massDirty_, and forces gather in four sums until a step.
 * Poses pass through a stored offset, because Bullet's body may stand away from the object's
 * frame.
 */
#include "tovra/platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include <btBulletDynamicsCommon.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/BulletShapes.h"
#include "tovra/platform/physics/PhysicsWorld.h"

namespace physics {

using engine::Quaternion;
using engine::Vector3;

// The unnamed parameter only picks the overload. The static table is built once, so the returned
// reference stays valid for later callers.
const engine::EnumDescription& DescribeEnum(RigidbodyInterpolation) {
    static const engine::EnumDescription description(
        "RigidbodyInterpolation", {{"None", 0}, {"Interpolate", 1}, {"Extrapolate", 2}});
    return description;
}

const engine::EnumDescription& DescribeEnum(CollisionDetectionMode) {
    static const engine::EnumDescription description("CollisionDetectionMode",
                                                     {{"Discrete", 0},
                                                      {"Continuous", 1},
                                                      {"ContinuousDynamic", 2},
                                                      {"ContinuousSpeculative", 3}});
    return description;
}

const engine::EnumDescription& DescribeEnum(ForceMode) {
    static const engine::EnumDescription description(
        "ForceMode", {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
    return description;
}

namespace {

// Smallest mass a body takes; zero or negative masses would make the solver divide by zero.
constexpr float kSmallestMass = 1e-7f;

}  // namespace

// A NaN or infinity handed to Bullet spreads to the body's pose and bounds, after which Bullet
// drops the body from the simulation; such values are refused, and the first of each kind is
// logged (code that produces one usually does so every step).
bool Rigidbody::AcceptsFinite(Vector3 value, const char* what) {
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) {
        return true;
    }
    // This compares pointers, not text, and only the pointer is stored. Callers here pass string
    // literals, which live as long as the program; a temporary string's buffer would leave a
    // dangling entry.
    if (std::find(refusedKinds_.begin(), refusedKinds_.end(), what) == refusedKinds_.end()) {
        refusedKinds_.push_back(what);
        engine::Log::Warning(
            fmt::format("Rigidbody on '{0}' ignored a {1} that is not finite at {2} s",
                        GetGameObject().Name(), what, GetClock().Time()));
    }
    return false;
}

Rigidbody::Rigidbody() {
    // The two byte arrays have no initialisers, so they are filled here from the identity offset;
    // otherwise BulletPose and Position could read indeterminate bytes.
    SetOffset(offsetPosition_, offsetRotation_);
}

// Defined here, where Bullet's types are complete: the header only forward-declares what the
// unique_ptr members must delete.
Rigidbody::~Rigidbody() = default;

Vector3 Rigidbody::Velocity() const {
    return world_ != nullptr ? detail::FromBullet(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!AcceptsFinite(velocity, "velocity")) {
        return;
    }
    // Only one of the two stores is written. While the body is in a world, velocity_ is neither
    // read nor updated by these accessors.
    if (world_ != nullptr) {
        body_->setLinearVelocity(detail::ToBullet(velocity));
    } else {
        velocity_ = velocity;
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return world_ != nullptr ? detail::FromBullet(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!AcceptsFinite(velocity, "angular velocity")) {
        return;
    }
    if (world_ != nullptr) {
        body_->setAngularVelocity(detail::ToBullet(velocity));
    } else {
        angularVelocity_ = velocity;
    }
}

void Rigidbody::SetMass(float mass) {
    // Clamping comes before the comparison, so setting 0 and then -5 gives 1e-7 both times and the
    // second call changes nothing.
    mass = std::max(mass, kSmallestMass);
    if (mass_ == mass) {
        return;
    }
    mass_ = mass;
    massDirty_ = true;
}

void Rigidbody::SetDrag(float drag) {
    // A negative drag could bring the divisor 1 + drag x step to zero: -50 with a step of 0.02 s
    // gives 1 - 1 = 0.
    drag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) {
        return;
    }
    // Stored before the world is told, since the world is handed this body and not the new value.
    // Outside a world the flag simply waits.
    isKinematic_ = isKinematic;
    if (world_ != nullptr) {
        world_->BodySettingsChanged(*this);
    }
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) {
    interpolation_ = interpolation;
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (collisionDetectionMode_ == mode) {
        return;
    }
    collisionDetectionMode_ = mode;
    // Shares the flag that SetMass raises, so several changes before it is handled cost one
    // recalculation.
    massDirty_ = true;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints_ == constraints) {
        return;
    }
    constraints_ = constraints;
    if (world_ != nullptr) {
        world_->BodySettingsChanged(*this);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The kinematic test comes first, so a kinematic body drops even a non-finite force without a
    // warning.
    if (isKinematic_ || !AcceptsFinite(force, "force")) {
        return;
    }
    // Each mode has its own sum because mass and step length scale them differently. With mass 2
    // and a step of 0.02 s, a vector of length 10 adds 0.1 m/s as Force, 0.2 as Acceleration, 5 as
    // Impulse and 10 as VelocityChange.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

void Rigidbody::Translate(Vector3 offset) {
    if (!AcceptsFinite(offset, "move")) {
        return;
    }
    if (world_ == nullptr) {
        GetTransform().SetPosition(GetTransform().Position() + offset);
        return;
    }
    world_->TranslateBody(*this, offset);
}

btTransform Rigidbody::BulletPose(Vector3 position, Quaternion rotation) const {
    // The offset stands on the right, so it is applied in the body's own frame. With offset (1, 0,
    // 0), a body at (5, 0, 0) turned 90° about y puts Bullet's body at (5, 0, -1).
    return detail::ToBullet(position, rotation) * OffsetFrame();
}

// The offset and both cached matrices must change together, so change them only through here:
// Position reads the cached inverse while Rotation reads offsetRotation_.
void Rigidbody::SetOffset(Vector3 position, Quaternion rotation) {
    // Holds for Bullet built with float scalars; a double-precision build has a larger btTransform
    // and stops here instead of overrunning the arrays.
    static_assert(sizeof(btTransform) == sizeof(offsetFrame_));
    offsetPosition_ = position;
    offsetRotation_ = rotation;
    const btTransform frame = detail::ToBullet(position, rotation);
    const btTransform inverse = frame.inverse();
    std::memcpy(offsetFrame_, &frame, sizeof(frame));
    std::memcpy(offsetFrameInverse_, &inverse, sizeof(inverse));
}

btTransform Rigidbody::OffsetFrame() const {
    btTransform frame;
    // Copying the bytes out gives a real btTransform without reading the array through a pointer
    // of another type.
    std::memcpy(static_cast<void*>(&frame), offsetFrame_, sizeof(frame));
    return frame;
}

btTransform Rigidbody::OffsetFrameInverse() const {
    btTransform inverse;
    std::memcpy(static_cast<void*>(&inverse), offsetFrameInverse_, sizeof(inverse));
    return inverse;
}

Vector3 Rigidbody::Position() const {
    if (world_ == nullptr) {
        return GetTransform().Position();
    }
    // Undoes BulletPose: (pose x offset) x inverse offset leaves the pose.
    btTransform frame = body_->getWorldTransform() * OffsetFrameInverse();
    return detail::FromBullet(frame.getOrigin());
}

Quaternion Rigidbody::Rotation() const {
    if (world_ == nullptr) {
        return GetTransform().Rotation();
    }
    // The same cancelling as in Position, done with quaternions; normalising removes the rounding
    // error of the conversion and product.
    return glm::normalize(detail::FromBullet(body_->getWorldTransform().getRotation()) *
                          glm::inverse(offsetRotation_));
}

void Rigidbody::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("mass", mass_, {"kg", "Mass; forces and impulses are divided by it."});
    settings("drag", drag_,
             {"1/s", "Linear drag: each step the velocity is divided by 1 + drag x step length."});
    settings("angularDrag", angularDrag_, {"1/s", "The same for the turning speed."});
    settings("useGravity", useGravity_, "Whether gravity (0, -9.81, 0) m/s² pulls the body.");
    settings("isKinematic", isKinematic_,
             "A kinematic body is moved by code only; forces and contacts leave it alone.");
    settings("interpolation", interpolation_,
             "How frames between physics steps show the body: not at all, blended from the last "
             "two steps, or extrapolated.");
    settings("collisionDetectionMode", collisionDetectionMode_,
             "Discrete, or swept so that fast bodies do not pass through thin ones.");
    // The constraint flags are stored one readable switch an axis.
    struct Flag {
        const char* name;
        RigidbodyConstraints flag;
        const char* description;
    };
    static constexpr Flag kFlags[] = {
        {"freezePositionX", RigidbodyConstraints::FreezePositionX,
         "Keeps the body from moving along x."},
        {"freezePositionY", RigidbodyConstraints::FreezePositionY,
         "Keeps the body from moving along y."},
        {"freezePositionZ", RigidbodyConstraints::FreezePositionZ,
         "Keeps the body from moving along z."},
        {"freezeRotationX", RigidbodyConstraints::FreezeRotationX,
         "Keeps the body from turning about x."},
        {"freezeRotationY", RigidbodyConstraints::FreezeRotationY,
         "Keeps the body from turning about y."},
        {"freezeRotationZ", RigidbodyConstraints::FreezeRotationZ,
         "Keeps the body from turning about z."},
    };
    // Starts from the present bits, and each switch changes only its own. From 18 (position x,
    // rotation x), clearing freezePositionX gives 16, and setting freezeRotationZ then gives 80.
    int constraints = static_cast<int>(constraints_);
    for (const Flag& entry : kFlags) {
        bool set = HasAny(constraints_, entry.flag);
        settings(entry.name, set, entry.description);
        int bit = static_cast<int>(entry.flag);
        constraints = set ? (constraints | bit) : (constraints & ~bit);
    }
    // The visitor gets the fields by reference and may write them without the setters, so their
    // lower limits are applied again here.
    mass_ = std::max(mass_, kSmallestMass);
    drag_ = std::max(drag_, 0.0f);
    angularDrag_ = std::max(angularDrag_, 0.0f);
    if (world_ == nullptr) {
        constraints_ = static_cast<RigidbodyConstraints>(constraints);
    } else {
        // constraints_ still holds the old flags, so SetConstraints can compare them and tells the
        // world only of a real change.
        SetConstraints(static_cast<RigidbodyConstraints>(constraints));
    }
}

void Rigidbody::OnEnable() {
    GetScene().System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Nothing to undo when no world holds the body.
    if (world_ != nullptr) {
        world_->RemoveBody(*this);
    }
}

void Rigidbody::DescribeState(engine::SettingsVisitor& state) {
    // Reported through the accessors, so a body in a world shows Bullet's current values, not the
    // stored ones.
    state.Report("velocity", Velocity(), {"m/s", "Linear velocity."});
    state.Report("angularVelocity", AngularVelocity(), {"rad/s", "Turning speed about each axis."});
}

}  // namespace physics
