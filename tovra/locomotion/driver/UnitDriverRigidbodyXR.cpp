/*
 * Moves a character's rigid body as its motion unit asks while keeping the body's capsule under
 * the tracked head. The frame pass copies size and mass from the motion unit, fits the capsule
 * between feet and head and starts jumps; the physics-step pass looks for ground, applies gravity
 * and then turns the wanted movement into a push. Both passes work on the rigid body that
 * OnStartup finds or adds, which it does only when a body collider is set. The set and add
 * operations go round the velocity and write the root's transform directly.
 */
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"

#include <algorithm>
#include <cmath>

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/DebugDraw.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/xr/XROrigin.h"

namespace tovra {

namespace {

using engine::Vector3;
namespace maths = engine::maths;

constexpr float kFloorNormalSmoothing = 0.05f;
// Caps the change of velocity when the motion unit uses no acceleration. Over a step of 0.02 s it
// still allows 9999 * 0.02 = 199.98 m/s, so the wanted speed is normally reached within one step.
constexpr float kUnlimitedAcceleration = 9999.0f;
// Time and frames must both have passed before touching the ground counts as a landing, so a brief
// loss of contact, as on a bump, raises none.
constexpr float kLandingAirTime = 0.3f;
constexpr int kLandingAirFrames = 3;
constexpr engine::Color kMoveToPositionLine{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr char kBodyColliderRequired[] = "Body collider required";
constexpr char kNoHead[] = "The player rig has no head: the body cannot follow it";

Vector3 Horizontal(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

UnitDriverRigidbodyXR::UnitDriverRigidbodyXR()
    : m_Axonometry(std::make_unique<characters::Axonometry>()) {}

// Uses the character without a check, so it may be called only while the driver has one.
engine::Transform& UnitDriverRigidbodyXR::Root() const {
    return Character()->GetTransform();
}

// ---- properties ------------------------------------------------------------------------------

Vector3 UnitDriverRigidbodyXR::WorldMoveDirection() const {
    return m_Rigidbody ? m_Rigidbody->Velocity() : Vector3(0.0f);
}

Vector3 UnitDriverRigidbodyXR::LocalMoveDirection() const {
    if (Character() == nullptr) {
        return Vector3(0.0f);
    }
    return Root().InverseTransformDirection(WorldMoveDirection());
}

bool UnitDriverRigidbodyXR::Collision() const {
    return bodyCollider && bodyCollider->Enabled();
}

void UnitDriverRigidbodyXR::SetCollision(bool enabled) {
    if (bodyCollider) {
        bodyCollider->SetEnabled(enabled);
    }
}

// ---- start-up and disposal --------------------------------------------------------------------

void UnitDriverRigidbodyXR::OnStartup(characters::Character& character) {
    characters::UnitDriver::OnStartup(character);
    // The normal starts at straight up, which is also what CheckGround aims for in the air.
    m_FloorNormal = characters::SmoothedVector3(maths::kUp, kFloorNormalSmoothing);
    if (!bodyCollider) {
        engine::Log::Error(kBodyColliderRequired);
        return;
    }
    engine::GameObject& object = character.GetGameObject();
    // A rigid body that is already on the character is taken over; only without one is a new one
    // added.
    physics::Rigidbody* body = object.GetComponent<physics::Rigidbody>();
    if (body == nullptr) {
        body = &object.AddComponent<physics::Rigidbody>();
    }
    m_Rigidbody.Reset(body);
    character.Ragdoll().EventBeforeStartRagdoll.Add<&UnitDriverRigidbodyXR::OnStartRagdoll>(this);
    character.Ragdoll().EventAfterStartRecover.Add<&UnitDriverRigidbodyXR::OnEndRagdoll>(this);
    // UpdateGravity applies the motion unit's own gravity, and the engine's would be added on top
    // of it.
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(physics::CollisionDetectionMode::Discrete);
    // Contacts may push the capsule but must not tip it over, because the feet are worked out
    // straight below its centre. Turning is written to the transforms instead.
    body->SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
    myChara.Reset(object.GetComponent<TovraCharacter>());
}

void UnitDriverRigidbodyXR::OnDispose(characters::Character& character) {
    characters::UnitDriver::OnDispose(character);
    // Nothing keeps the body's height any more: tracking space goes back where the XR origin
    // alone puts it.
    if (myChara && myChara->myXRRig) {
        myChara->myXRRig->SetCameraOffsetLift(0.0f);
    }
    engine::Scene& scene = character.GetScene();
    if (bodyCollider) {
        scene.Destroy(*bodyCollider);
    }
    if (m_Rigidbody) {
        scene.Destroy(*m_Rigidbody);
    }
    character.Ragdoll().EventBeforeStartRagdoll.Remove<&UnitDriverRigidbodyXR::OnStartRagdoll>(
        this);
    character.Ragdoll().EventAfterStartRecover.Remove<&UnitDriverRigidbodyXR::OnEndRagdoll>(this);
}

// ---- frame pass -------------------------------------------------------------------------------

void UnitDriverRigidbodyXR::OnUpdate() {
    characters::Character* character = Character();
    if (character == nullptr || character->IsDead()) {
        return;
    }
    if (!bodyCollider) {
        engine::Log::Error(kBodyColliderRequired);
        return;
    }
    // UpdateProperties uses the body collider without testing it, so the check above has to come
    // first. The jump follows, once the body has this frame's size and mass.
    UpdateProperties();
    if (characters::UnitMotion* motion = character->Motion()) {
        UpdateJump(*motion);
    }
}

void UnitDriverRigidbodyXR::UpdateProperties() {
    characters::Character& character = *Character();
    characters::UnitMotion* motion = character.Motion();
    // Stands before the early return so that the normal goes on settling even while there is no
    // motion unit or rigid body.
    m_FloorNormal.Update(character.Time().DeltaTime());
    if (motion == nullptr || !m_Rigidbody) {
        return;
    }
    float radius = motion->Radius();
    Vector3 center = bodyCollider->Center();
    // The compared value is a squared length, so an offset of about 1e-5 or more is removed.
    // FitBodyUnderHead takes the collider's transform as the middle of the capsule, which holds
    // only while the centre is zero.
    if (glm::dot(center, center) >= 1e-10f) {
        bodyCollider->SetCenter(Vector3(0.0f));
    }
    // Material, interpolation and mass are written only when they differ from what the body has.
    // Without a material setting the collider keeps its own.
    if (m_Material != nullptr && !(bodyCollider->Material() == *m_Material)) {
        bodyCollider->SetMaterial(*m_Material);
    }
    if (m_Rigidbody->Interpolation() != m_Interpolation) {
        m_Rigidbody->SetInterpolation(m_Interpolation);
    }
    if (std::abs(m_Rigidbody->Mass() - motion->Mass()) > maths::kSmallestPositiveFloat) {
        m_Rigidbody->SetMass(motion->Mass());
    }
    bodyCollider->SetRadius(radius);
    if (!myChara) {
        return;
    }
    FitBodyUnderHead(*motion);
}

void UnitDriverRigidbodyXR::FitBodyUnderHead(characters::UnitMotion& motion) {
    engine::Transform* head = myChara->head.Get();
    if (head == nullptr) {
        if (!reportedNoHead_) {
            engine::Log::Warning(kNoHead);
            reportedNoHead_ = true;
        }
        return;
    }
    // The feet are where the body stands: the bottom of its capsule. That is the feet point,
    // unless the height was written since the last frame (the crouch toggle writes it); the
    // measurement below replaces such a height without moving the body.
    engine::Transform& body = bodyCollider->GetTransform();
    // With the capsule's middle at 0.9 and a height of 1.8 the feet are at 0. If the head is now
    // at 1.6, the height below becomes 1.6 and the capsule's middle goes to 0.8, so its bottom
    // stays at 0.
    Vector3 feet = body.Position() - maths::kUp * (bodyCollider->Height() * 0.5f);
    // The head is read before KeepFeetAndHeadInPlace moves the root and the tracking space; the
    // steps after that call go on using this one measurement.
    Vector3 headPosition = head->Position();
    float height = std::abs(headPosition.y - feet.y);
    KeepFeetAndHeadInPlace(feet, height);
    motion.SetHeight(height);
    // The capsule takes the head's x and z, so a player who leans or walks in the room carries the
    // body along, while its middle stays halfway between feet and head.
    body.SetPosition({headPosition.x, feet.y + (headPosition.y - feet.y) * 0.5f, headPosition.z});
    // The height is read back from the motion unit, so the capsule agrees with whatever value the
    // unit holds after SetHeight.
    bodyCollider->SetHeight(motion.Height());
    bodyTurn_.Follow(*head, body);
}

void UnitDriverRigidbodyXR::KeepFeetAndHeadInPlace(Vector3 feet, float height) {
    // The root stands half the body's height above the feet, so a body that grows or shrinks
    // moves its root: the move keeps the feet on the ground. The headset's tracking space hangs
    // from the root; lifted back by as much, it stays where a body of the calibrated height
    // carries it, so the head goes exactly as far as the player's own head does.
    float rise = feet.y + height * 0.5f - Root().Position().y;
    // A height that has not changed leaves the rigid body alone.
    if (rise != 0.0f) {
        m_Rigidbody->Translate(maths::kUp * rise);
    }
    xr::XROrigin* origin = myChara->myXRRig.Get();
    // Without an origin the root has still been moved and the feet stay on the ground; only the
    // lift is left out, and this is reported once.
    if (origin == nullptr) {
        if (!reportedNoOrigin_) {
            engine::Log::Warning(
                "The player rig has no XR origin: its head moves with the body's height");
            reportedNoOrigin_ = true;
        }
        return;
    }
    // For a calibrated height of 1.8 and a height of 1.6 the lift is 0.1, which makes up for the
    // root standing 0.1 lower. At the calibrated height it is zero, and a taller body gets a
    // negative lift.
    origin->SetCameraOffsetLift((myChara->characterHeight - height) * 0.5f);
}

void UnitDriverRigidbodyXR::UpdateJump(characters::UnitMotion& motion) {
    if (!motion.IsJumpRequested() || !motion.CanJump() || !m_Rigidbody) {
        return;
    }
    float now = Character()->Time().Time();
    // The cooldown runs from the last jump made here: after one at 10.0 s with a cooldown of 0.5
    // s, requests are passed over until the clock is past 10.5 s.
    if (!(now > m_JumpTime + motion.JumpCooldown())) {
        return;
    }
    float force = motion.JumpRequestForce();
    // A velocity change takes no account of mass, so a force of 5 adds 5 m/s upwards to a light
    // and a heavy character alike.
    m_Rigidbody->AddForce(maths::kUp * force, physics::ForceMode::VelocityChange);
    // Stamped only when the jump is carried out, so a request that was turned down does not
    // lengthen the wait.
    m_JumpTime = now;
    Character()->OnJump(force);
}

// ---- physics-step pass ------------------------------------------------------------------------

void UnitDriverRigidbodyXR::OnFixedUpdate() {
    characters::Character* character = Character();
    // Without a rigid body (start-up stopped for a missing body collider) there is nothing to
    // move.
    if (character == nullptr || character->IsDead() || !m_Rigidbody) {
        return;
    }
    characters::UnitMotion* motion = character->Motion();
    if (motion == nullptr) {
        return;
    }
    // The order matters: gravity uses the ground state for landings, and the translation starts
    // from the velocity that the gravity step has limited.
    CheckGround(*motion);
    UpdateGravity(*motion);
    UpdateTranslation(*motion);
    if (m_Axonometry != nullptr) {
        m_Axonometry->ProcessPosition(*this, Root().Position());
    }
}

void UnitDriverRigidbodyXR::CheckGround(characters::UnitMotion& motion) {
    (void)motion;
    Vector3 feet = Character()->Feet();
    float distance = m_GroundDistance;
    auto& world = Character()->GetScene().System<physics::PhysicsWorld>();
    // The ray starts above the feet and runs twice the distance down, so it covers as much above
    // them as below. With a distance of 0.2 it finds ground from 0.2 over the feet to 0.2 under
    // them, and feet that have sunk in slightly still count as standing.
    int hits = world.Raycast(feet + maths::kUp * distance, -maths::kUp, distance * 2.0f,
                             m_HitsBuffer, m_GroundMask, physics::QueryTriggerInteraction::Ignore);
    m_IsGrounded = hits > 0;
    // In the air the target is straight up, so the smoothed normal of a slope fades once the body
    // has left it.
    m_FloorNormal.SetTarget(m_IsGrounded ? m_HitsBuffer[0].normal : maths::kUp);
}

void UnitDriverRigidbodyXR::UpdateGravity(characters::UnitMotion& motion) {
    characters::Character& character = *Character();
    float mass = m_Rigidbody->Mass();
    float verticalSpeed = WorldMoveDirection().y;
    // A body at rest counts as rising here, so the downward value applies only once it really
    // falls.
    float gravity = verticalSpeed >= 0.0f ? motion.GravityUpwards() : motion.GravityDownwards();
    gravity *= GravityInfluence();
    // Gravity is a signed acceleration along up, so one that pulls down is negative. Multiplying
    // by the mass makes every mass fall alike: 80 kg at -9.81 gets a force of -784.8 N, which is
    // -9.81 m/s² again.
    m_Rigidbody->AddForce(maths::kUp * mass * gravity, physics::ForceMode::Force);

    if (m_IsGrounded) {
        float now = character.Time().Time();
        int frame = character.Time().FrameCount();
        // Last on the ground at 10.00 s in frame 600, a body that touches it at 10.20 s has not
        // landed, as 0.20 is not above 0.3; at 10.45 s in frame 627 it has. While it stands, the
        // stamps below are renewed at each step and the gap stays small.
        if (now - m_GroundTime > kLandingAirTime && frame - m_GroundFrame >= kLandingAirFrames) {
            // This is the speed kept at the end of the previous step. The current velocity may
            // already have been stopped by the contact.
            character.OnLand(m_LastVerticalSpeed);
        }
        m_GroundTime = now;
        m_GroundFrame = frame;
    }

    Vector3 velocity = m_Rigidbody->Velocity();
    float terminal = motion.TerminalVelocity();
    // The terminal velocity is signed and negative for a fall: with -53 a speed of -60 is raised
    // to -53, while -10 and any upward speed stay as they are.
    m_Rigidbody->SetVelocity(
        {velocity.x, velocity.y > terminal ? velocity.y : terminal, velocity.z});
    m_LastVerticalSpeed = m_Rigidbody->Velocity().y;
}

void UnitDriverRigidbodyXR::UpdateTranslation(characters::UnitMotion& motion) {
    characters::Character& character = *Character();
    // Stays zero for the type None, so a character without a request is brought to rest by the
    // drag or by the push below.
    Vector3 movement(0.0f);
    switch (motion.GetMovementType()) {
        case characters::UnitMotion::MovementType::MoveToDirection:
            movement = UpdateMoveToDirection(motion);
            break;
        case characters::UnitMotion::MovementType::MoveToPosition:
            movement = UpdateMoveToPosition(motion);
            break;
        case characters::UnitMotion::MovementType::None:
            break;
    }
    float weight = maths::Clamp01(character.RootMotionPositionWeight());
    Vector3 rootMotion = character.Animation() != nullptr
                             ? character.Animation()->RootMotionDeltaPosition()
                             : Vector3(0.0f);
    // Blends the request with the animation's root motion: weight 0 keeps the request, weight 1
    // replaces it. At weight 0.25 a request of 4 and a root motion of 2 give 4 + (2 - 4) * 0.25 =
    // 3.5.
    movement = movement + (rootMotion - movement) * weight;
    if (m_Axonometry != nullptr) {
        movement = m_Axonometry->ProcessTranslation(*this, movement);
    }

    // On foot the movement steers the horizontal velocity (gravity and jumps own the vertical);
    // in flight it steers all of it.
    Vector3 velocity = m_Rigidbody->Velocity();
    Vector3 steered = flying ? velocity : Horizontal(velocity);
    Vector3 wanted = flying ? movement : Horizontal(movement);
    float movementLength = glm::length(movement);
    bool useAcceleration = motion.UseAcceleration();
    // Drag acts only when the movement asks for no more speed than the body has, so it slows a
    // stop or an easing off and does not work against speeding up. Without acceleration it is
    // zero.
    float drag =
        movementLength <= glm::length(steered) && useAcceleration ? motion.Deceleration() : 0.0f;
    appliedDrag_ = drag;
    // The drag slows the steered velocity only, so the driver applies it itself: a falling or
    // jumping body keeps the vertical speed that gravity gives it.
    m_Rigidbody->SetDrag(0.0f);

    // Below 1e-5 the movement counts as none, which also avoids dividing by zero.
    Vector3 direction = movementLength > 1e-5f ? movement / movementLength : Vector3(0.0f);
    float acceleration = useAcceleration ? motion.Acceleration() : kUnlimitedAcceleration;
    Vector3 push = (flying ? direction : Horizontal(direction)) * acceleration;
    float step = character.Time().DeltaTime();
    // The push is a change of velocity divided by the step, so a step of zero has to be left out.
    if (step > 0.0f) {
        // With a steered speed of 4, a deceleration of 10 and a step of 0.02 s this leaves 4 / 1.2
        // = 3.33. The division can bring the speed close to zero but never turn it round.
        Vector3 afterDrag = steered / (1.0f + drag * step);
        push = useAcceleration
                   ? LimitPush(afterDrag, push, wanted, motion.LinearSpeed(), step)
                   : FollowAtOnce(steered, wanted, motion.LinearSpeed(), acceleration, step);
        // The movement has been projected already, but the push also depends on the current
        // velocity, so it is projected again.
        if (m_Axonometry != nullptr) {
            push = m_Axonometry->ProcessTranslation(*this, push);
        }
        // The drag's share is added here as an acceleration. On the path without acceleration the
        // drag is zero, afterDrag equals steered, and only the push is left.
        m_Rigidbody->AddForce(push + (afterDrag - steered) / step,
                              physics::ForceMode::Acceleration);
    }
}

Vector3 UnitDriverRigidbodyXR::LimitPush(Vector3 afterDrag, Vector3 push, Vector3 wanted,
                                         float linearSpeed, float step) {
    // The push acts on the velocity the drag leaves.
    if (glm::length(afterDrag) >= linearSpeed) {
        // At or above the limit only pushes that slow an axis down are kept.
        for (int axis = 0; axis < 3; ++axis) {
            if (!(std::abs(afterDrag[axis] + push[axis]) < std::abs(afterDrag[axis]))) {
                push[axis] = 0.0f;
            }
        }
        return push;
    }
    // No push past the movement asked for: on each axis the push ends the step no further than
    // the movement's own speed on that axis, this step's drag counted in...
    for (int axis = 0; axis < 3; ++axis) {
        // Wanted 3 with 2.9 left after the drag and a step of 0.02 s gives a room of 5, so a push
        // of 10 is cut to 5 and the step ends at 3. If the axis is already past the wanted speed,
        // the push becomes zero rather than reversed.
        float room = (wanted[axis] - afterDrag[axis]) / step;
        // The sign picks the order of the bounds, because std::clamp needs its lower bound not to
        // be above the upper one.
        push[axis] = push[axis] > 0.0f ? std::clamp(room, 0.0f, push[axis])
                                       : std::clamp(room, push[axis], 0.0f);
    }
    // ...and never carries the speed past the limit.
    Vector3 reached = afterDrag + push * step;
    float reachedSpeed = glm::length(reached);
    // The axes can each keep their bound and still be too fast together: (3, 0, 4) has speed 5, so
    // with a limit of 4 it is scaled to (2.4, 0, 3.2) and the push is worked out again from that.
    if (reachedSpeed > linearSpeed) {
        push = (reached * (linearSpeed / reachedSpeed) - afterDrag) / step;
    }
    return push;
}

// Gives the acceleration that reaches the wanted velocity, cut to the linear speed, in a single
// step. From rest, a wanted speed of 6 with a limit of 4 and a step of 0.02 s gives 4 / 0.02 =
// 200, which is under the cap and is returned whole.
Vector3 UnitDriverRigidbodyXR::FollowAtOnce(Vector3 steered, Vector3 wanted, float linearSpeed,
                                            float acceleration, float step) {
    float wantedSpeed = glm::length(wanted);
    Vector3 target = wantedSpeed > linearSpeed ? wanted * (linearSpeed / wantedSpeed) : wanted;
    Vector3 change = (target - steered) / step;
    float changeLength = glm::length(change);
    return changeLength > acceleration ? change * (acceleration / changeLength) : change;
}

Vector3 UnitDriverRigidbodyXR::UpdateMoveToDirection(characters::UnitMotion& motion) {
    return motion.MoveDirection();
}

Vector3 UnitDriverRigidbodyXR::UpdateMoveToPosition(characters::UnitMotion& motion) {
    float distance = glm::distance(Character()->Feet(), motion.MovePosition());
    // Slowing down begins at one body height from the goal, or at one body width if the body is
    // wider than tall.
    float span = std::max(motion.Height(), motion.Radius() * 2.0f);
    float speed = glm::length(motion.MoveDirection());
    if (distance < span) {
        float closeness = 1.0f - maths::Clamp01(distance / span);
        float full = motion.LinearSpeed();
        // Runs from full speed at the edge of the span to a quarter of it at the goal: with a
        // linear speed of 4, half the span away, it is 4 + (1 - 4) * 0.5 = 2.5. It does not fall
        // to zero, so the movement ends only when the motion unit stops asking for it.
        speed = full + (0.25f * full - full) * closeness;
    }
    return maths::NormalizedOrZero(motion.MoveDirection()) * speed;
}

void UnitDriverRigidbodyXR::OnDrawGizmos() {
    characters::Character* character = Character();
    if (character == nullptr || character->Motion() == nullptr) {
        return;
    }
    characters::UnitMotion& motion = *character->Motion();
    if (motion.GetMovementType() == characters::UnitMotion::MovementType::MoveToPosition) {
        engine::DebugDraw::Line(character->Feet(), motion.MovePosition(), kMoveToPositionLine);
    }
}

// ---- set and add operations -------------------------------------------------------------------

void UnitDriverRigidbodyXR::SyncTransforms() {
    // Passes transforms written outside the physics step on to the physics world at once, so that
    // it does not go on working with the old pose.
    Character()->GetScene().System<physics::PhysicsWorld>().SyncTransforms();
}

// The position given is that of the feet, while the root stands half a height above them: a goal
// at height 0 with a body of 1.8 puts the root at 0.9. Without a motion unit the root goes to the
// point itself.
void UnitDriverRigidbodyXR::SetPosition(Vector3 position) {
    float height = Character()->Motion() != nullptr ? Character()->Motion()->Height() : 0.0f;
    Root().SetPosition(position + maths::kUp * (height * 0.5f));
    SyncTransforms();
}

void UnitDriverRigidbodyXR::SetRotation(engine::Quaternion rotation) {
    Root().SetRotation(rotation);
    SyncTransforms();
}

void UnitDriverRigidbodyXR::SetScale(Vector3 scale) {
    Root().SetLocalScale(scale);
    SyncTransforms();
}

// An offset moves root and feet alike, so no half height is added here.
void UnitDriverRigidbodyXR::AddPosition(Vector3 amount) {
    Root().SetPosition(Root().Position() + amount);
    SyncTransforms();
}

void UnitDriverRigidbodyXR::AddRotation(engine::Quaternion amount) {
    // The amount is multiplied on the right, so it turns the character about its own axes and not
    // about the world's.
    Root().SetRotation(Root().Rotation() * amount);
    SyncTransforms();
}

// Adds to the scale on each axis and does not multiply: a scale of 1 with an amount of 0.5 becomes
// 1.5.
void UnitDriverRigidbodyXR::AddScale(Vector3 scale) {
    Root().SetLocalScale(Root().LocalScale() + scale);
    SyncTransforms();
}

void UnitDriverRigidbodyXR::ResetVerticalVelocity() {
    if (m_Rigidbody) {
        Vector3 velocity = m_Rigidbody->Velocity();
        m_Rigidbody->SetVelocity({velocity.x, 0.0f, velocity.z});
    }
}

// ---- ragdoll ----------------------------------------------------------------------------------

void UnitDriverRigidbodyXR::OnStartRagdoll() {
    // The kinematic body no longer answers to forces and the capsule is switched off, so neither
    // disturbs the ragdoll.
    if (m_Rigidbody) {
        m_Rigidbody->SetIsKinematic(true);
    }
    if (bodyCollider) {
        bodyCollider->SetEnabled(false);
    }
}

// Takes back OnStartRagdoll in reverse order, so the capsule collides again before the body starts
// to move. The velocity is cleared after the body has stopped being kinematic, and the character
// gets up without any earlier speed.
void UnitDriverRigidbodyXR::OnEndRagdoll() {
    if (bodyCollider) {
        bodyCollider->SetEnabled(true);
    }
    if (m_Rigidbody) {
        m_Rigidbody->SetIsKinematic(false);
        m_Rigidbody->SetVelocity(Vector3(0.0f));
    }
}

void UnitDriverRigidbodyXR::DescribeConfigurationProblems(engine::ConfigurationProblems& problems) {
    if (!bodyCollider) {
        problems.Add(kBodyColliderRequired);
    }
    const characters::Character* character = Character();
    // The rig is looked up on the character and not taken from myChara, which is empty until
    // OnStartup has run.
    const TovraCharacter* rig =
        character != nullptr ? character->GetGameObject().GetComponent<TovraCharacter>() : nullptr;
    if (rig != nullptr && !rig->head) {
        problems.Add(kNoHead);
    }
}

void UnitDriverRigidbodyXR::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitDriver::DescribeSettings(settings);
    settings("m_Material", m_Material,
             "The body's surface (frictionless by default: the driver does the stopping).");
    settings("m_Interpolation", m_Interpolation, "How the body is shown between physics steps.");
    settings("m_GroundDistance", m_GroundDistance,
             {"m", "How far below the feet the ground is looked for."});
    settings("m_GroundMask", m_GroundMask, "The layers that count as ground.");
    settings("m_Axonometry", m_Axonometry,
             "How movement is projected (the default projects nothing).");
    settings("flying", flying,
             "Whether the movement steers the height too (flight); gravity acts as the motion unit "
             "sets it.");
    settings("bodyCollider", bodyCollider,
             "The capsule fitted under the tracked head every frame.");
}

void UnitDriverRigidbodyXR::DescribeState(engine::SettingsVisitor& state) {
    characters::UnitDriver::DescribeState(state);
    state.Report("rigidbody", m_Rigidbody, "The body the driver made.");
    // The drag comes from the driver's own field because the rigid body's drag is held at zero.
    state.Report("appliedDrag", appliedDrag_, {"1/s", "The drag that slowed the body last step."});
    state.Report("lastVerticalSpeed", m_LastVerticalSpeed,
                 {"m/s", "Vertical speed at the last step."});
    state.Report("floorNormal", m_FloorNormal.Current(), "The smoothed normal of the ground.");
    state.Report("groundTime", m_GroundTime, {"s", "When the body last stood on the ground."});
    state.Report("jumpTime", m_JumpTime, {"s", "When the body last jumped."});
}

}  // namespace tovra
