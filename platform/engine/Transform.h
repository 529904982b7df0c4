#pragma once
// A scene object's place: local position, rotation and scale under its parent, the ordered
// children, world pose, direction mapping and rotation about a point. World values are cached
// and recomputed when the transform or an ancestor changes. A value that is not finite is
// refused with a warning, once per transform, and the pose stays as it was.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Object.h"

namespace engine {

class GameObject;

class alignas(64) Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& GetGameObject() const { return owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return localRotation_; }
    // The setters that take a rotation are inline, so that it stays in registers: handed to a
    // call, a rotation is put on the stack in halves and read back whole, and the read waits
    // for both stores.
    void SetLocalRotation(Quaternion rotation) {
        const Quaternion normalised = glm::normalize(rotation);
        if (!Accepts(normalised, "rotation")) {
            return;
        }
        localRotation_ = normalised;
        Touch();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);
    Vector3 LocalEulerAngles() const { return maths::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(maths::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
        const Quaternion normalised = glm::normalize(rotation);
        if (!Accepts(position, "position") || !Accepts(normalised, "rotation")) {
            return;
        }
        localPosition_ = position;
        localRotation_ = normalised;
        Touch();
    }
    // For a rotation that is unit already, as normalising gives it (one normalised just before,
    // or another transform's): kept as it is. Normalising such a value again changes the last
    // bits of about a third of them. A rotation that is not unit is normalised as by
    // SetLocalRotation; one that is not finite is refused as there.
    void SetNormalizedLocalRotation(Quaternion rotation) {
        if (!IsUnit(rotation)) {
            SetLocalRotation(rotation);
            return;
        }
        localRotation_ = rotation;
        Touch();
    }
    void SetLocalPositionAndNormalizedRotation(Vector3 position, Quaternion rotation) {
        if (!IsUnit(rotation)) {
            SetLocalPositionAndRotation(position, rotation);
            return;
        }
        if (!Accepts(position, "position")) {
            return;
        }
        localPosition_ = position;
        localRotation_ = rotation;
        Touch();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation) {
        if (parent_ == nullptr) {
            SetLocalRotation(rotation);
            return;
        }
        SetLocalRotation(glm::inverse(parent_->Rotation()) * rotation);
    }
    Vector3 EulerAngles() const { return maths::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(maths::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation) {
        if (parent_ == nullptr) {
            SetLocalPositionAndRotation(position, rotation);
            return;
        }
        parent_->UpdateWorld();
        SetLocalPositionAndRotation(PointInParent(position),
                                    glm::inverse(parent_->Rotation()) * rotation);
    }
    // World scale, ignoring skew from rotated non-uniform parents.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * maths::kForward; }
    Vector3 Right() const { return Rotation() * maths::kRight; }
    Vector3 Up() const { return Rotation() * maths::kUp; }

    // Local direction to world by rotation alone; position and scale do not change the result.
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return glm::inverse(Rotation()) * direction;
    }
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;

    // Rotates position and orientation about a world point and world axis by degrees.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    const Matrix4& LocalToWorld() const;
    // Brings the world rotation and matrix up to date in one walk up the ancestors, for a
    // caller about to read both: Rotation() and LocalToWorld() asked one after the other walk
    // up the moved ancestors twice. The values are those the two give.
    void UpdateWorld() const;
    // Worked out on each call: in a moving rig the transform has nearly always moved since the
    // last one, and keeping it would make every transform a cache line larger.
    Matrix4 WorldToLocal() const;

    Transform* Parent() const { return parent_; }
    // Re-parents (nullptr for a root). With worldPositionStays the world pose is kept, else the
    // local values are kept. Refuses to parent under itself or a descendant.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Transform* Child(std::size_t index) const { return children_.at(index); }
    Transform* FindChild(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;

    // Increases whenever this transform or an ancestor moves; lets physics notice code moves.
    std::uint64_t WorldChangeStamp() const;

private:
    friend class GameObject;
    friend class Scene;
    // Within a few roundings of unit length, as a normalised rotation is; false for NaN and
    // infinities too, so that such a value takes the normalising path and its finiteness check.
    static bool IsUnit(Quaternion value) {
        const float lengthSquared = glm::dot(value, value);
        return lengthSquared >= 1.0f - 1e-6f && lengthSquared <= 1.0f + 1e-6f;
    }
    void MarkWorldDirty();
    void MarkScaleDirty();
    void ForgetDirty();
    void UpdateRotation() const;
    void UpdateOrigin() const;
    void UpdateMatrix() const;
    Matrix4 LocalMatrix() const;
    void Touch();
    // A world point in the parent's space, as the parent's inverse matrix gives it.
    Vector3 PointInParent(Vector3 point) const;
    static bool Finite(Vector3 value) {
        return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
    }
    static bool Finite(Quaternion value) {
        return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) &&
               std::isfinite(value.w);
    }
    // A NaN or infinity in a transform spreads to the world pose of everything below it and
    // from there into physics; it is refused where it comes in, whoever sets it (a device pose,
    // a unit, an operation called by name), with one warning per transform.
    //
    // The check is on every write and costs a few instructions; the warning, seldom made, is
    // kept out of line so that the writes do not pay for setting up its formatting.
    template <class Value>
    bool Accepts(Value value, const char* what) {
        if (Finite(value)) [[likely]] {
            return true;
        }
        WarnRefused(value, what);
        return false;
    }
    template <class Value>
    [[gnu::cold, gnu::noinline]] void WarnRefused(Value value, const char* what);
    void AddChild(Transform& child);
    void RemoveChild(Transform& child);

    // Laid out by use in lines of 64 bytes, from the start of the object's first one: what
    // marking the world pose out of date reads (the flags, the links to the children); the
    // local values with the world rotation, which is worked out from them and the parent's
    // alone; the kept local matrix with the lossy scale; the world matrix in a line of its
    // own, so that building it writes one line and a child building its own reads one.
    // Scenes of many players mark and read whole hierarchies every frame, out of cache.
    //
    // What of the world pose is out of date: the rotation, the origin (the matrix's last
    // column, the world position) and the rest of the matrix.
    mutable bool rotationDirty_ = true;
    mutable bool originDirty_ = true;
    mutable bool matrixDirty_ = true;
    // LossyScale, kept until a scale or a parent in the chain changes.
    mutable bool scaleDirty_ = true;
    // The matrix of the local values alone, kept until they change.
    mutable bool localMatrixDirty_ = true;
    bool refusedNonFinite_ = false;
    Transform* parent_ = nullptr;
    // The children as a chain, in the order of children_: marking walks it without reading
    // children_'s own block of memory.
    Transform* firstChild_ = nullptr;
    Transform* nextSibling_ = nullptr;
    std::uint64_t changeStamp_ = 0;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_ = maths::Identity();
    Vector3 localScale_{1.0f};
    mutable Quaternion worldRotation_ = maths::Identity();
    GameObject& owner_;
    // The local matrix's first three columns, read in place of the local rotation and scale
    // whenever the world matrix is built again; its last is the local position's own.
    mutable Vector4 localAxes_[3] = {Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0)};
    mutable Vector3 lossyScale_{1.0f};
    alignas(64) mutable Matrix4 localToWorld_{1.0f};
    std::vector<Transform*> children_;
};

}  // namespace engine
