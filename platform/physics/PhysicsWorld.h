#pragma once
// The physics of one scene, over Bullet: holds the rigid bodies and colliders, steps the
// simulation once per fixed step (after the components' FixedUpdate), writes poses back to the
// transforms, and answers ray and sphere queries. Get it with scene.System<PhysicsWorld>();
// colliders and bodies make it on first use.
//
// Transforms moved by code are taken up before every step and by SyncTransforms(); queries see
// the poses as of the last step or sync. Once the world is built, stepping and querying do not
// allocate (one exception: Bullet allocates when a body of several colliders first touches
// something new), and the same scene stepped alike gives the same poses bit for bit.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tovra/platform/engine/LayerMask.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/SceneSystem.h"
#include "tovra/platform/physics/QueryTriggerInteraction.h"
#include "tovra/platform/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btOverlappingPairCache;

namespace engine {
class Transform;
}

namespace physics {

class Collider;
class Rigidbody;

class PhysicsWorld : public engine::SceneSystem {
public:
    explicit PhysicsWorld(engine::Scene& scene);
    ~PhysicsWorld() override;

    engine::Vector3 Gravity() const { return gravity_; }
    void SetGravity(engine::Vector3 gravity) { gravity_ = gravity; }
    // What QueryTriggerInteraction::UseGlobal means; true (triggers are hit) by default.
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Colliders on `mask`'s layers that the ray from `origin` along `direction` meets within
    // `maxDistance`, nearest first, as many as `hits` holds; returns how many were written. A
    // collider whose inside holds the origin is not reported.
    int Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                std::span<RaycastHit> hits,
                engine::LayerMask mask = engine::LayerMask::Everything(),
                QueryTriggerInteraction rule = QueryTriggerInteraction::UseGlobal);
    // The nearest hit only.
    bool Raycast(engine::Vector3 origin, engine::Vector3 direction, RaycastHit& hit,
                 float maxDistance, engine::LayerMask mask = engine::LayerMask::Everything(),
                 QueryTriggerInteraction rule = QueryTriggerInteraction::UseGlobal);
    // Colliders on `mask`'s layers that touch or lie inside the sphere, as many as `results`
    // holds; returns how many were written.
    int OverlapSphere(engine::Vector3 center, float radius, std::span<Collider*> results,
                      engine::LayerMask mask = engine::LayerMask::Everything(),
                      QueryTriggerInteraction rule = QueryTriggerInteraction::UseGlobal);

    // Takes up every transform moved by code since the last step or sync.
    void SyncTransforms();

    // One simulation step of `delta` seconds (the frame loop calls it through FixedStep).
    void Simulate(float delta);

    // What made the simulation unusable: the first body whose simulated pose or velocity
    // stopped being finite in a step ("Rigidbody on 'Player' at 12.3 s"); empty while every
    // body stays finite. Such a body leaves its transform at its last finite pose.
    const std::string& NonFiniteState() const { return nonFiniteState_; }

    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const { return colliders_.size(); }

    void BeforeFixedStep() override;
    void FixedStep() override;
    void AfterFixedSteps() override;

private:
    friend class Collider;
    friend class Rigidbody;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Settings changes, taken up at once.
    void BodySettingsChanged(Rigidbody& body);
    void ColliderShapeChanged(Collider& collider);
    void ColliderTriggerChanged(Collider& collider);

    Rigidbody* FindOwner(const Collider& collider) const;
    Rigidbody* KnownOwner(Collider& collider) const;
    void ClaimColliders(engine::Transform& node);
    void Attach(Collider& collider, Rigidbody* body);
    void Detach(Collider& collider);
    void ResizeAndPlace(Collider& collider, bool resize);
    void PlaceStandalone(Collider& collider);
    void ForgetContacts(btCollisionObject& object);
    void FlushForgottenContacts();
    void MarkStructureDirty(Rigidbody& body);
    void FlushStructure();
    void RebuildBody(Rigidbody& body);
    void UpdateMass(Rigidbody& body);
    void TeleportBody(Rigidbody& body);
    void UpdateBox(Rigidbody& body);
    void TranslateBody(Rigidbody& body, engine::Vector3 offset);
    void ApplyVelocityChanges(Rigidbody& body, float delta);
    void SweepFastBody(Rigidbody& body);
    void WriteBack(Rigidbody& body);
    void RecordStamps(Rigidbody& body);

    engine::Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    // SyncTransforms is under way: bodies' boxes wait until all their moves are in.
    bool takingUpTransforms_ = false;

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairs_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::uint64_t bodiesVersion_ = 0;  // changes whenever a body joins or leaves
    bool structureDirty_ = false;      // some body's colliders changed since the last flush
    std::string nonFiniteState_;
    std::vector<btCollisionObject*> contactsToForget_;
};

}  // namespace physics
