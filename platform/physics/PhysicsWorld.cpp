#include "tovra/platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BulletShapes.h"
#include "tovra/platform/physics/Collider.h"
#include "tovra/platform/physics/DeterministicPairCache.h"
#include "tovra/platform/physics/Rigidbody.h"

namespace physics {

using detail::FromBullet;
using detail::ToBullet;
using engine::Quaternion;
using engine::Vector3;

namespace {

bool Finite(Vector3 value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool Finite(Quaternion value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) &&
           std::isfinite(value.w);
}

// Bullet keeps the contact manifolds and pair algorithms of touching pairs in pools made with
// the world, and falls back to the heap beyond them, which the hot path must not do. Filling
// the pools costs time and memory at start-up, so they are sized from the scene the world is
// made for: eight pairs for each of its colliders and bodies, never fewer than a thousand (for
// scenes built piece by piece after the world exists) nor more than 8,192.
constexpr int kFewestPoolEntries = 1024;
constexpr int kMostPoolEntries = 8192;
constexpr int kPoolEntriesPerPart = 8;
// Rays longer than this are cut: single precision cannot place hits further away.
constexpr float kLongestRay = 1e6f;

// A collision object's third user index while its contacts wait to be forgotten.
constexpr int kForgetContacts = 1;

// What the user pointer of a Bullet collision object is.
constexpr int kTagBody = 1;
constexpr int kTagCollider = 2;

// Broadphase groups. A pair is considered only when each side's group is in the other's mask.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupHollow = 32;  // a body without solid colliders

const Collider* ColliderOf(const btCollisionObjectWrapper* wrapper) {
    return static_cast<const Collider*>(wrapper->getCollisionShape()->getUserPointer());
}

// Contacts take the touching colliders' materials (the shapes carry their colliders).
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                      const btCollisionObjectWrapper* second, int, int) {
    const Collider* a = ColliderOf(first);
    const Collider* b = ColliderOf(second);
    if (a != nullptr && b != nullptr) {
        point.m_combinedFriction = PhysicsMaterial::CombineFriction(a->Material(), b->Material());
        point.m_combinedRestitution =
            PhysicsMaterial::CombineBounciness(a->Material(), b->Material());
    }
    return true;
}

bool Passes(const Collider& collider, engine::LayerMask mask, bool hitTriggers) {
    return mask.Contains(collider.Layer()) && (hitTriggers || !collider.IsTrigger());
}

template <class Visit>
void ForEachColliderOf(const btBroadphaseProxy* proxy, Visit&& visit) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kTagBody) {
        const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
        for (Collider* collider : body->Colliders()) {
            visit(*collider);
        }
    } else if (object->getUserIndex() == kTagCollider) {
        visit(*static_cast<Collider*>(object->getUserPointer()));
    }
}

class RayGatherer : public btBroadphaseRayCallback {
public:
    RayGatherer(Vector3 origin, Vector3 direction, float maxDistance, std::span<RaycastHit> hits,
                engine::LayerMask mask, bool hitTriggers)
        : origin_(origin),
          direction_(direction),
          maxDistance_(maxDistance),
          hits_(hits),
          mask_(mask),
          hitTriggers_(hitTriggers) {
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = maxDistance;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachColliderOf(proxy, [this](Collider& collider) { Test(collider); });
        return true;
    }

    int Count() const { return count_; }

private:
    void Test(Collider& collider) {
        if (!Passes(collider, mask_, hitTriggers_)) {
            return;
        }
        float distance;
        Vector3 normal;
        if (!collider.Raycast(origin_, direction_, maxDistance_, distance, normal)) {
            return;
        }
        // Keep the buffer sorted, nearest first; equal distances keep the order met.
        int capacity = static_cast<int>(hits_.size());
        int slot = count_;
        while (slot > 0 && hits_[slot - 1].distance > distance) {
            --slot;
        }
        if (slot >= capacity) {
            return;
        }
        int last = std::min(count_, capacity - 1);
        for (int i = last; i > slot; --i) {
            hits_[i] = hits_[i - 1];
        }
        hits_[slot] = RaycastHit{origin_ + direction_ * distance, normal, distance, &collider,
                                 collider.AttachedRigidbody()};
        count_ = std::min(count_ + 1, capacity);
    }

    Vector3 origin_;
    Vector3 direction_;
    float maxDistance_;
    std::span<RaycastHit> hits_;
    engine::LayerMask mask_;
    bool hitTriggers_;
    int count_ = 0;
};

// Walks a broadphase tree by hand: Bullet's own box query allocates its stack on the heap.
template <class Visit>
void VisitOverlapping(const btDbvtNode* node, const btDbvtVolume& volume, Visit& visit) {
    if (node == nullptr || !Intersect(node->volume, volume)) {
        return;
    }
    if (node->isleaf()) {
        visit(static_cast<const btBroadphaseProxy*>(node->data));
        return;
    }
    VisitOverlapping(node->childs[0], volume, visit);
    VisitOverlapping(node->childs[1], volume, visit);
}

Vector3 LinearFactor(RigidbodyConstraints constraints) {
    return Vector3(HasAny(constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                   HasAny(constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                   HasAny(constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
}

Vector3 AngularFactor(RigidbodyConstraints constraints) {
    return Vector3(HasAny(constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                   HasAny(constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                   HasAny(constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
}

bool InWorld(const btCollisionObject& object) {
    return object.getBroadphaseHandle() != nullptr;
}

// The first solid thing a fast body's sweep meets, passing over the body itself, over what has
// no contact response and over surfaces it moves away from.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btCollisionObject& self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self) {
        m_collisionFilterGroup = self.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = self.getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &self_ && other->hasContactResponse() &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btCollisionObject* other = result.m_hitCollisionObject;
        if (other == &self_ || !other->hasContactResponse()) {
            return 1.0f;
        }
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : other->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) {
            return 1.0f;
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject& self_;
};

void CountParts(const engine::Transform& node, int& parts) {
    for (const auto& component : node.GetGameObject().Components()) {
        if (dynamic_cast<const Collider*>(component.get()) != nullptr ||
            dynamic_cast<const Rigidbody*>(component.get()) != nullptr) {
            ++parts;
        }
    }
    for (const engine::Transform* child : node.Children()) {
        CountParts(*child, parts);
    }
}

int PoolEntriesFor(const engine::Scene& scene) {
    int parts = 0;
    for (const engine::Transform* root : scene.RootTransforms()) {
        CountParts(*root, parts);
    }
    return std::clamp(parts * kPoolEntriesPerPart, kFewestPoolEntries, kMostPoolEntries);
}

}  // namespace

PhysicsWorld::PhysicsWorld(engine::Scene& scene) : SceneSystem(scene) {
    btDefaultCollisionConstructionInfo info;
    const int poolEntries = PoolEntriesFor(scene);
    info.m_defaultMaxPersistentManifoldPoolSize = poolEntries;
    info.m_defaultMaxCollisionAlgorithmPoolSize = poolEntries;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    pairs_ = std::make_unique<detail::DeterministicPairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    solver_->setRandSeed(0);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get());
    // Gravity, drag and forces are applied to the velocities before each step, per body.
    world_->setGravity(btVector3(0, 0, 0));
    // Static colliders move only when code moves them; their boxes are refreshed then.
    world_->setForceUpdateAllAabbs(false);
    world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
    world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    gContactAddedCallback = &CombineMaterials;
    bodies_.reserve(512);
    colliders_.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
    FlushForgottenContacts();
    // The scene removes its components first; anything left is let go here.
    for (Collider* collider : colliders_) {
        Detach(*collider);
        collider->world_ = nullptr;
    }
    for (Rigidbody* body : bodies_) {
        if (InWorld(*body->body_)) {
            world_->removeRigidBody(body->body_.get());
        }
        body->world_ = nullptr;
    }
}

// ---- membership -------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
    for (Rigidbody* other : bodies_) {
        if (&other->GetGameObject() == &body.GetGameObject()) {
            engine::Log::Warning(
                fmt::format("'{0}' has more than one Rigidbody; only the first holds its colliders",
                            body.GetGameObject().Name()));
            break;
        }
    }
    body.world_ = this;
    if (body.compound_ == nullptr) {
        body.compound_ = std::make_unique<btCompoundShape>(false, 4);
    }
    if (body.body_ == nullptr) {
        btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, body.compound_.get());
        body.body_ = std::make_unique<btRigidBody>(info);
        body.body_->setUserPointer(&body);
        body.body_->setUserIndex(kTagBody);
    }
    btRigidBody& rigid = *body.body_;
    rigid.setLinearVelocity(ToBullet(body.velocity_));
    rigid.setAngularVelocity(ToBullet(body.angularVelocity_));
    body.pendingForce_ = body.pendingAcceleration_ = Vector3(0.0f);
    body.pendingImpulse_ = body.pendingVelocityChange_ = Vector3(0.0f);
    bodies_.push_back(&body);
    ++bodiesVersion_;
    TeleportBody(body);
    MarkStructureDirty(body);
    body.massDirty_ = true;
    ClaimColliders(body.GetTransform());
    FlushStructure();
}

// The colliders under a body that was just added now belong to it, unless a nearer body holds
// them.
void PhysicsWorld::ClaimColliders(engine::Transform& node) {
    for (const auto& component : node.GetGameObject().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider != nullptr && collider->world_ == this) {
            Rigidbody* owner = FindOwner(*collider);
            if (owner != collider->attached_) {
                Attach(*collider, owner);
            }
        }
    }
    for (engine::Transform* child : node.Children()) {
        ClaimColliders(*child);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    FlushForgottenContacts();  // before the body's object may go
    btRigidBody& rigid = *body.body_;
    body.velocity_ = FromBullet(rigid.getLinearVelocity());
    body.angularVelocity_ = FromBullet(rigid.getAngularVelocity());
    if (InWorld(rigid)) {
        world_->removeRigidBody(&rigid);
    }
    std::erase(bodies_, &body);
    ++bodiesVersion_;
    body.world_ = nullptr;
    // Its colliders go to the next body up, or become static.
    while (!body.solids_.empty()) {
        Collider& collider = *body.solids_.back();
        Attach(collider, FindOwner(collider));
    }
    while (!body.triggers_.empty()) {
        Collider& collider = *body.triggers_.back();
        Attach(collider, FindOwner(collider));
    }
    body.structureDirty_ = false;
    body.showingBlend_ = false;
    FlushStructure();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    collider.world_ = this;
    if (collider.shape_ == nullptr) {
        collider.shape_ = collider.CreateShape();
        collider.shape_->setUserPointer(&collider);
    }
    if (collider.object_ == nullptr) {
        collider.object_ = std::make_unique<btCollisionObject>();
        collider.object_->setCollisionShape(collider.shape_.get());
        collider.object_->setUserPointer(&collider);
        collider.object_->setUserIndex(kTagCollider);
    }
    colliders_.push_back(&collider);
    Attach(collider, FindOwner(collider));
    FlushStructure();
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    FlushForgottenContacts();  // before the collider's object may go
    Detach(collider);
    std::erase(colliders_, &collider);
    collider.world_ = nullptr;
    FlushStructure();
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    MarkStructureDirty(body);
    FlushStructure();
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    ResizeAndPlace(collider, true);
    FlushStructure();
}

void PhysicsWorld::ColliderTriggerChanged(Collider& collider) {
    Attach(collider, FindOwner(collider));
    FlushStructure();
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) const {
    for (const engine::Transform* node = &collider.GetTransform(); node != nullptr;
         node = node->Parent()) {
        for (const auto& component : node->GetGameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->world_ == this) {
                return body;
            }
        }
    }
    return nullptr;
}

// ---- placing colliders ------------------------------------------------------------------------

namespace {

// A collider's centre in the world. Most colliders sit at their object's origin, and the matrix
// times a zero point is the origin column plus zeros: the same bits (an origin holds no -0, so no
// zero's sign changes either). The origin alone is worked out for it, not the rest of the matrix,
// which a collider's object (the body capsule's, moved under the root every frame) seldom needs
// otherwise.
Vector3 CentreInWorld(const engine::Transform& transform, Vector3 centre) {
    if (centre == Vector3(0.0f)) {
        const Vector3 origin = transform.Position();
        if (Finite(origin)) {
            return origin;
        }
    }
    return transform.TransformPoint(centre);
}

// The shape's pose relative to the owner's frame, or in the world without one, as the scene's
// transforms give it.
void PoseOf(const Collider& collider, const Rigidbody* owner, Vector3& position,
            Quaternion& rotation) {
    const engine::Transform& transform = collider.GetTransform();
    if (owner != nullptr && &owner->GetTransform() == &transform) {
        position = collider.Center() * transform.LossyScale();
        rotation = engine::maths::Identity();
        return;
    }
    Vector3 center = CentreInWorld(transform, collider.Center());
    if (owner == nullptr) {
        position = center;
        rotation = transform.Rotation();
        return;
    }
    const engine::Transform& frame = owner->GetTransform();
    Quaternion inverse = glm::inverse(frame.Rotation());
    position = inverse * (center - frame.Position());
    rotation = glm::normalize(inverse * transform.Rotation());
}

int ChildIndex(const btCompoundShape& compound, const btCollisionShape* shape) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (compound.getChildShape(i) == shape) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void PhysicsWorld::Attach(Collider& collider, Rigidbody* owner) {
    Detach(collider);
    collider.attached_ = owner;
    collider.appliedScale_ = collider.GetTransform().LossyScale();
    collider.ResizeShape(*collider.shape_, collider.appliedScale_);
    PoseOf(collider, owner, collider.posePosition_, collider.poseRotation_);
    if (owner != nullptr && !collider.isTrigger_) {
        owner->compound_->addChildShape(ToBullet(collider.posePosition_, collider.poseRotation_),
                                        collider.shape_.get());
        owner->solids_.push_back(&collider);
        MarkStructureDirty(*owner);
        collider.placement_ = Collider::Placement::InBody;
    } else {
        btCollisionObject& object = *collider.object_;
        int flags =
            btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (collider.isTrigger_) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        object.setCollisionFlags(flags);
        Vector3 position;
        Quaternion rotation;
        collider.ShapePose(position, rotation);
        object.setWorldTransform(ToBullet(position, rotation));
        // Triggers take part in queries only, so they need no broadphase pairs at all.
        if (collider.isTrigger_) {
            world_->addCollisionObject(&object, kGroupTrigger, 0);
        } else {
            world_->addCollisionObject(&object, kGroupStatic, kGroupDynamic);
        }
        collider.placement_ = Collider::Placement::Standalone;
        if (owner != nullptr) {
            owner->triggers_.push_back(&collider);
        }
    }
    collider.stamp_ = collider.GetTransform().WorldChangeStamp();
}

void PhysicsWorld::Detach(Collider& collider) {
    Rigidbody* owner = collider.attached_;
    if (collider.placement_ == Collider::Placement::InBody) {
        owner->compound_->removeChildShape(collider.shape_.get());
        std::erase(owner->solids_, &collider);
        MarkStructureDirty(*owner);
    } else if (collider.placement_ == Collider::Placement::Standalone) {
        world_->removeCollisionObject(collider.object_.get());
        if (owner != nullptr) {
            std::erase(owner->triggers_, &collider);
        }
    }
    collider.placement_ = Collider::Placement::None;
    collider.attached_ = nullptr;
}

Rigidbody* PhysicsWorld::KnownOwner(Collider& collider) const {
    // The owner changes only with the hierarchy or this world's bodies: a collider that moves
    // every step keeps the one found before.
    const std::uint64_t hierarchy = GetScene().HierarchyVersion();
    if (collider.ownerFoundAt_.hierarchy != hierarchy ||
        collider.ownerFoundAt_.bodies != bodiesVersion_ || !collider.ownerFoundAt_.found) {
        collider.foundOwner_ = FindOwner(collider);
        collider.ownerFoundAt_ = {hierarchy, bodiesVersion_, true};
    }
    return collider.foundOwner_;
}

void PhysicsWorld::ResizeAndPlace(Collider& collider, bool resize) {
    Rigidbody* owner = KnownOwner(collider);
    if (owner != collider.attached_) {
        Attach(collider, owner);
        return;
    }
    Vector3 scale = collider.GetTransform().LossyScale();
    bool changed = false;
    bool resized = false;
    if (resize || scale != collider.appliedScale_) {
        collider.appliedScale_ = scale;
        collider.ResizeShape(*collider.shape_, scale);
        changed = resized = true;
    }
    Vector3 position;
    Quaternion rotation;
    PoseOf(collider, owner, position, rotation);
    if (position != collider.posePosition_ || rotation != collider.poseRotation_) {
        collider.posePosition_ = position;
        collider.poseRotation_ = rotation;
        changed = true;
    }
    collider.stamp_ = collider.GetTransform().WorldChangeStamp();
    if (!changed) {
        return;
    }
    if (collider.placement_ == Collider::Placement::InBody) {
        // In place: the body keeps its shape object, its pairs and its contacts.
        btRigidBody& rigid = *owner->body_;
        if (rigid.getCollisionShape() == collider.shape_.get()) {
            owner->compoundPosesStale_ = true;
        } else {
            btCompoundShape& compound = *owner->compound_;
            int index = ChildIndex(compound, collider.shape_.get());
            if (index >= 0) {
                compound.updateChildTransform(index, ToBullet(position, rotation), true);
            }
        }
        if (rigid.getCollisionShape() == collider.shape_.get()) {
            // The body's only shape moved within it: Bullet's body moves, the frame stays.
            owner->SetOffset(position, rotation);
            btTransform pose = owner->BulletPose(owner->currentPosition_, owner->currentRotation_);
            rigid.setWorldTransform(pose);
            if (!owner->isKinematic_) {
                rigid.setInterpolationWorldTransform(pose);
            }
        }
        owner->massDirty_ = true;
        UpdateBox(*owner);
        if (resized) {
            ForgetContacts(rigid);
        }
    } else {
        PlaceStandalone(collider);
        if (resized) {
            ForgetContacts(*collider.object_);
        }
    }
}

// Contact points remember where they were on each shape; after a shape changed size they would
// hold the body where the old surface was. Fresh points are found in the next step. Nothing
// reads the points before that step, so the objects are marked now and their manifolds cleared
// in one pass just before it: many bodies resized every frame cost one pass, not one each.
void PhysicsWorld::ForgetContacts(btCollisionObject& object) {
    if (object.getUserIndex3() == kForgetContacts) {
        return;
    }
    object.setUserIndex3(kForgetContacts);
    contactsToForget_.push_back(&object);
}

void PhysicsWorld::FlushForgottenContacts() {
    if (contactsToForget_.empty()) {
        return;
    }
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        if (manifold->getBody0()->getUserIndex3() == kForgetContacts ||
            manifold->getBody1()->getUserIndex3() == kForgetContacts) {
            manifold->clearManifold();
        }
    }
    for (btCollisionObject* object : contactsToForget_) {
        object->setUserIndex3(0);
    }
    contactsToForget_.clear();
}

void PhysicsWorld::PlaceStandalone(Collider& collider) {
    btCollisionObject& object = *collider.object_;
    Vector3 position;
    Quaternion rotation;
    collider.ShapePose(position, rotation);
    object.setWorldTransform(ToBullet(position, rotation));
    if (InWorld(object)) {
        world_->updateSingleAabb(&object);
    }
}

// ---- bodies -----------------------------------------------------------------------------------

void PhysicsWorld::MarkStructureDirty(Rigidbody& body) {
    body.structureDirty_ = true;
    structureDirty_ = true;
}

// Called after every change of a collider's shape, which a player's driver makes every frame:
// the bodies are looked through only when one of them changed.
void PhysicsWorld::FlushStructure() {
    if (!structureDirty_) {
        return;
    }
    structureDirty_ = false;
    for (Rigidbody* body : bodies_) {
        if (body->structureDirty_) {
            RebuildBody(*body);
        }
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    btRigidBody& rigid = *body.body_;
    if (InWorld(rigid)) {
        world_->removeRigidBody(&rigid);
    }
    if (body.compoundPosesStale_) {
        // Each child's pose is its collider's pose on the body, as placing it would have set.
        btCompoundShape& compound = *body.compound_;
        for (const Collider* solid : body.solids_) {
            int index = ChildIndex(compound, solid->shape_.get());
            if (index >= 0) {
                compound.updateChildTransform(
                    index, ToBullet(solid->posePosition_, solid->poseRotation_), false);
            }
        }
        body.compoundPosesStale_ = false;
    }
    body.compound_->recalculateLocalAabb();
    if (body.solids_.size() == 1) {
        const Collider& only = *body.solids_.front();
        body.SetOffset(only.posePosition_, only.poseRotation_);
        rigid.setCollisionShape(only.shape_.get());
    } else {
        body.SetOffset(Vector3(0.0f), engine::maths::Identity());
        rigid.setCollisionShape(body.compound_.get());
    }
    btTransform pose = body.BulletPose(body.currentPosition_, body.currentRotation_);
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    UpdateMass(body);
    Vector3 linear = LinearFactor(body.constraints_);
    Vector3 angular = AngularFactor(body.constraints_);
    rigid.setLinearFactor(ToBullet(linear));
    rigid.setAngularFactor(ToBullet(angular));
    rigid.setDamping(0.0f, 0.0f);
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
    rigid.forceActivationState(DISABLE_DEACTIVATION);
    if (body.solids_.empty()) {
        world_->addRigidBody(&rigid, kGroupHollow, 0);
    } else if (body.isKinematic_) {
        world_->addRigidBody(&rigid, kGroupKinematic, kGroupDynamic);
    } else {
        world_->addRigidBody(&rigid, kGroupDynamic, kGroupDynamic | kGroupStatic | kGroupKinematic);
    }
    rigid.setGravity(btVector3(0, 0, 0));
    body.structureDirty_ = false;
}

void PhysicsWorld::UpdateMass(Rigidbody& body) {
    btRigidBody& rigid = *body.body_;
    btVector3 inertia(0, 0, 0);
    if (body.isKinematic_) {
        rigid.setMassProps(0.0f, inertia);
    } else {
        if (!body.solids_.empty()) {
            rigid.getCollisionShape()->calculateLocalInertia(body.mass_, inertia);
        }
        rigid.setMassProps(body.mass_, inertia);
    }
    rigid.updateInertiaTensor();
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rigid.setCollisionFlags(flags);

    // Continuous detection sweeps a sphere that fits inside the shape whenever a step moves the
    // body further than half of it. Bullet's own sweep is left off: it skips compounds.
    body.sweepRadius_ = 0.0f;
    body.sweepThreshold_ = 0.0f;
    body.sweepCenter_ = Vector3(0.0f);
    if (body.collisionDetectionMode_ != CollisionDetectionMode::Discrete && !body.solids_.empty()) {
        btVector3 min;
        btVector3 max;
        rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        btVector3 half = (max - min) * 0.5f;
        float inner = half[half.minAxis()];
        body.sweepRadius_ = inner * 0.8f;
        body.sweepThreshold_ = inner * 0.5f;
        body.sweepCenter_ = FromBullet((min + max) * 0.5f);
    }
    rigid.setCcdMotionThreshold(0.0f);
    body.massDirty_ = false;
}

void PhysicsWorld::TeleportBody(Rigidbody& body) {
    engine::Transform& transform = body.GetTransform();
    Vector3 position = transform.Position();
    Quaternion rotation = transform.Rotation();
    btTransform pose = body.BulletPose(position, rotation);
    btRigidBody& rigid = *body.body_;
    rigid.setWorldTransform(pose);
    // A kinematic body's velocity comes from the move; a dynamic one keeps its own.
    if (!body.isKinematic_) {
        rigid.setInterpolationWorldTransform(pose);
    }
    body.previousPosition_ = body.currentPosition_ = position;
    body.previousRotation_ = body.currentRotation_ = rotation;
    body.showingBlend_ = false;
    body.stamp_ = transform.WorldChangeStamp();
    UpdateBox(body);
    for (Collider* trigger : body.triggers_) {
        PlaceStandalone(*trigger);
    }
}

void PhysicsWorld::TranslateBody(Rigidbody& body, Vector3 offset) {
    engine::Transform& transform = body.GetTransform();
    // A pose that code set since the world last looked is still taken up at the next step; the
    // move alone must not make the body look moved by code. Its colliders keep their place on it
    // (the next sync finds them unchanged), and its triggers follow at once for queries.
    bool takenUp = transform.WorldChangeStamp() == body.stamp_;
    body.previousPosition_ += offset;
    body.currentPosition_ += offset;
    body.shownPosition_ += offset;
    transform.SetPosition(transform.Position() + offset);
    btRigidBody& rigid = *body.body_;
    btTransform pose = body.BulletPose(body.currentPosition_, body.currentRotation_);
    rigid.setWorldTransform(pose);
    if (!body.isKinematic_) {
        rigid.setInterpolationWorldTransform(pose);
    }
    if (InWorld(rigid)) {
        world_->updateSingleAabb(&rigid);
    }
    if (takenUp) {
        body.stamp_ = transform.WorldChangeStamp();
    }
    for (Collider* trigger : body.triggers_) {
        PlaceStandalone(*trigger);
    }
}

void PhysicsWorld::ApplyVelocityChanges(Rigidbody& body, float delta) {
    btRigidBody& rigid = *body.body_;
    float inverseMass = 1.0f / body.mass_;
    Vector3 velocity = FromBullet(rigid.getLinearVelocity());
    velocity += body.pendingForce_ * (inverseMass * delta) + body.pendingAcceleration_ * delta +
                body.pendingImpulse_ * inverseMass + body.pendingVelocityChange_;
    if (body.useGravity_) {
        velocity += gravity_ * delta;
    }
    if (body.drag_ > 0.0f) {
        velocity /= 1.0f + body.drag_ * delta;
    }
    velocity *= LinearFactor(body.constraints_);
    Vector3 angular = FromBullet(rigid.getAngularVelocity());
    if (body.angularDrag_ > 0.0f) {
        angular /= 1.0f + body.angularDrag_ * delta;
    }
    angular *= AngularFactor(body.constraints_);
    rigid.setLinearVelocity(ToBullet(velocity));
    rigid.setAngularVelocity(ToBullet(angular));
}

// Bullet sweeps only convex bodies, not compounds: the world sweeps the body's inner sphere over
// the step itself and stops the body where the sphere meets something.
// The contact made there in the next step takes the speed off.
void PhysicsWorld::SweepFastBody(Rigidbody& body) {
    btRigidBody& rigid = *body.body_;
    float threshold = body.sweepThreshold_;
    if (threshold <= 0.0f || body.isKinematic_ || body.solids_.empty()) {
        return;
    }
    btTransform start = body.BulletPose(body.currentPosition_, body.currentRotation_);
    btTransform end = rigid.getWorldTransform();
    btVector3 center = ToBullet(body.sweepCenter_);
    btVector3 from = start * center;
    btVector3 to = end * center;
    if ((to - from).length2() <= threshold * threshold) {
        return;
    }
    btSphereShape sphere(body.sweepRadius_);
    SweepCallback sweep(rigid, from, to);
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), sweep,
                            world_->getDispatchInfo().m_allowedCcdPenetration);
    if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1.0f) {
        return;
    }
    btTransform stopped = end;
    stopped.setOrigin(start.getOrigin().lerp(end.getOrigin(), sweep.m_closestHitFraction));
    rigid.setWorldTransform(stopped);
    rigid.setInterpolationWorldTransform(stopped);
}

void PhysicsWorld::WriteBack(Rigidbody& body) {
    btTransform frame = body.body_->getWorldTransform() * body.OffsetFrameInverse();
    body.previousPosition_ = body.currentPosition_;
    body.previousRotation_ = body.currentRotation_;
    body.currentPosition_ = FromBullet(frame.getOrigin());
    body.currentRotation_ = glm::normalize(FromBullet(frame.getRotation()));
    if (!Finite(body.currentPosition_) || !Finite(body.currentRotation_) ||
        !Finite(FromBullet(body.body_->getLinearVelocity()))) {
        // Overflowing contacts or forces; nothing after this step can be trusted.
        body.currentPosition_ = body.previousPosition_;
        body.currentRotation_ = body.previousRotation_;
        if (nonFiniteState_.empty()) {
            const engine::Scene& scene = GetScene();
            nonFiniteState_ =
                fmt::format("Rigidbody on '{0}' at {1} s", scene.PathOf(body.GetGameObject()),
                            scene.GetClock().Time());
            engine::Log::Error(
                fmt::format("{0} turned non-finite in a physics step; its "
                            "transform keeps its last finite pose",
                            nonFiniteState_));
        }
        return;
    }
    bool moved = body.currentPosition_ != body.previousPosition_ ||
                 body.currentRotation_ != body.previousRotation_;
    if (!moved && !body.showingBlend_) {
        return;
    }
    body.GetTransform().SetPositionAndRotation(body.currentPosition_, body.currentRotation_);
    body.showingBlend_ = false;
    RecordStamps(body);
    if (moved) {
        // Bullet boxes its bodies before it moves them; queries want the boxes where they are.
        world_->updateSingleAabb(body.body_.get());
        for (Collider* trigger : body.triggers_) {
            PlaceStandalone(*trigger);
        }
    }
}

void PhysicsWorld::RecordStamps(Rigidbody& body) {
    body.stamp_ = body.GetTransform().WorldChangeStamp();
    for (Collider* collider : body.solids_) {
        collider->stamp_ = collider->GetTransform().WorldChangeStamp();
    }
    for (Collider* collider : body.triggers_) {
        collider->stamp_ = collider->GetTransform().WorldChangeStamp();
    }
}

// Bullet's box around a body, which its broadphase and the queries use. While the transforms
// are taken up, a body is often moved twice, by its own transform and then by its collider's
// place on it: its box is worked out once, when both are in.
void PhysicsWorld::UpdateBox(Rigidbody& body) {
    if (takingUpTransforms_) {
        body.boxOwed_ = true;
        return;
    }
    if (InWorld(*body.body_)) {
        world_->updateSingleAabb(body.body_.get());
    }
}

// ---- stepping ---------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    takingUpTransforms_ = true;
    for (Rigidbody* body : bodies_) {
        if (body->GetTransform().WorldChangeStamp() != body->stamp_) {
            TeleportBody(*body);
        }
    }
    for (Collider* collider : colliders_) {
        if (collider->GetTransform().WorldChangeStamp() != collider->stamp_) {
            ResizeAndPlace(*collider, false);
        }
    }
    takingUpTransforms_ = false;
    for (Rigidbody* body : bodies_) {
        if (body->boxOwed_) {
            body->boxOwed_ = false;
            UpdateBox(*body);
        }
    }
    FlushStructure();
}

void PhysicsWorld::Simulate(float delta) {
    if (delta <= 0.0f) {
        return;
    }
    for (Rigidbody* body : bodies_) {
        if (body->massDirty_) {
            UpdateMass(*body);
        }
        if (!body->isKinematic_) {
            ApplyVelocityChanges(*body, delta);
        }
        body->pendingForce_ = body->pendingAcceleration_ = Vector3(0.0f);
        body->pendingImpulse_ = body->pendingVelocityChange_ = Vector3(0.0f);
    }
    FlushForgottenContacts();
    world_->stepSimulation(delta, 1, delta);
    for (Rigidbody* body : bodies_) {
        if (!body->isKinematic_) {
            SweepFastBody(*body);
            WriteBack(*body);
        }
    }
}

void PhysicsWorld::BeforeFixedStep() {
    // Code running in the step sees the simulated poses, not the blended ones shown between.
    for (Rigidbody* body : bodies_) {
        if (!body->showingBlend_) {
            continue;
        }
        engine::Transform& transform = body->GetTransform();
        if (transform.WorldChangeStamp() == body->stamp_) {
            transform.SetPositionAndRotation(body->currentPosition_, body->currentRotation_);
            body->showingBlend_ = false;
            RecordStamps(*body);
            continue;
        }
        // Code moved the body while it showed a blend. What code set wins; what it left alone
        // (a facing unit turns the root every frame without moving it) goes back to the
        // simulated pose, or the body would be dragged back to the blend every step.
        Vector3 position = transform.Position();
        Quaternion rotation = transform.Rotation();
        if (glm::distance(position, body->shownPosition_) <= 1e-6f) {
            position = body->currentPosition_;
        }
        // Compared component by component: a tolerance on the dot product would pass turns of
        // up to a twentieth of a degree as unchanged and undo them.
        if (glm::length(rotation - body->shownRotation_) <= 1e-6f ||
            glm::length(rotation + body->shownRotation_) <= 1e-6f) {
            rotation = body->currentRotation_;
        }
        transform.SetPositionAndRotation(position, rotation);
        body->showingBlend_ = false;
    }
    SyncTransforms();
}

void PhysicsWorld::FixedStep() {
    SyncTransforms();
    Simulate(GetScene().GetClock().FixedDeltaTime());
}

void PhysicsWorld::AfterFixedSteps() {
    const engine::Clock& clock = GetScene().GetClock();
    float fraction = std::clamp(clock.StepFraction(), 0.0f, 1.0f);
    float delta = clock.FixedDeltaTime();
    for (Rigidbody* body : bodies_) {
        if (body->isKinematic_ || body->interpolation_ == RigidbodyInterpolation::None ||
            body->GetTransform().WorldChangeStamp() != body->stamp_) {
            continue;
        }
        Vector3 position;
        Quaternion rotation;
        if (body->interpolation_ == RigidbodyInterpolation::Interpolate) {
            position = glm::mix(body->previousPosition_, body->currentPosition_, fraction);
            rotation = glm::slerp(body->previousRotation_, body->currentRotation_, fraction);
        } else {
            const btRigidBody& rigid = *body->body_;
            position =
                body->currentPosition_ + FromBullet(rigid.getLinearVelocity()) * (fraction * delta);
            Vector3 spin = FromBullet(rigid.getAngularVelocity());
            float angle = glm::length(spin) * fraction * delta;
            rotation = angle > 0.0f
                           ? glm::angleAxis(angle, glm::normalize(spin)) * body->currentRotation_
                           : body->currentRotation_;
        }
        body->GetTransform().SetPositionAndRotation(position, rotation);
        body->showingBlend_ = true;
        body->shownPosition_ = body->GetTransform().Position();
        body->shownRotation_ = body->GetTransform().Rotation();
        RecordStamps(*body);
    }
}

// ---- queries ----------------------------------------------------------------------------------

int PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                          std::span<RaycastHit> hits, engine::LayerMask mask,
                          QueryTriggerInteraction rule) {
    float length = glm::length(direction);
    if (hits.empty() || !(maxDistance > 0.0f) || !(length > 1e-12f) || !std::isfinite(length)) {
        return 0;
    }
    Vector3 unit = direction / length;
    maxDistance = std::min(maxDistance, kLongestRay);
    bool hitTriggers = rule == QueryTriggerInteraction::Collide ||
                       (rule == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    RayGatherer gatherer(origin, unit, maxDistance, hits, mask, hitTriggers);
    broadphase_->rayTest(ToBullet(origin), ToBullet(origin + unit * maxDistance), gatherer);
    return gatherer.Count();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           engine::LayerMask mask, QueryTriggerInteraction rule) {
    return Raycast(origin, direction, maxDistance, std::span<RaycastHit>(&hit, 1), mask, rule) > 0;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results,
                                engine::LayerMask mask, QueryTriggerInteraction rule) {
    if (results.empty() || !(radius >= 0.0f)) {
        return 0;
    }
    bool hitTriggers = rule == QueryTriggerInteraction::Collide ||
                       (rule == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    int count = 0;
    int capacity = static_cast<int>(results.size());
    auto test = [&](Collider& collider) {
        if (count >= capacity || !Passes(collider, mask, hitTriggers)) {
            return;
        }
        Vector3 offset = collider.ClosestPoint(center) - center;
        if (glm::dot(offset, offset) <= radius * radius) {
            results[count++] = &collider;
        }
    };
    auto visit = [&](const btBroadphaseProxy* proxy) { ForEachColliderOf(proxy, test); };
    btVector3 extent(radius, radius, radius);
    btDbvtVolume volume =
        btDbvtVolume::FromMM(ToBullet(center) - extent, ToBullet(center) + extent);
    auto& tree = static_cast<btDbvtBroadphase&>(*broadphase_);
    VisitOverlapping(tree.m_sets[0].m_root, volume, visit);
    VisitOverlapping(tree.m_sets[1].m_root, volume, visit);
    return count;
}

}  // namespace physics
