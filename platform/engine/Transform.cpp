#include "tovra/platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace engine {

namespace {

std::uint64_t g_transformEpoch = 0;

// NaN without the sign fmt would give it, which means nothing here.
std::string Text(float value) {
    return std::isnan(value) ? std::string("nan") : fmt::format("{}", value);
}

std::string Text(Vector3 value) {
    return fmt::format("({}, {}, {})", Text(value.x), Text(value.y), Text(value.z));
}

std::string Text(Quaternion value) {
    return fmt::format("({}, {}, {}, {})", Text(value.x), Text(value.y), Text(value.z),
                       Text(value.w));
}

}  // namespace

template <class Value>
void Transform::WarnRefused(Value value, const char* what) {
    if (!refusedNonFinite_) {
        refusedNonFinite_ = true;
        const Scene& scene = owner_.GetScene();
        Log::Warning(fmt::format(
            "Transform of '{0}' refused a {1} that is not finite, {2}, at {3} s; it keeps its "
            "last pose",
            scene.PathOf(owner_), what, Text(value), scene.GetClock().Time()));
    }
}

template void Transform::WarnRefused(Vector3 value, const char* what);
template void Transform::WarnRefused(Quaternion value, const char* what);

void Transform::Touch() {
    changeStamp_ = ++g_transformEpoch;
    localMatrixDirty_ = true;
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
    if (rotationDirty_ && originDirty_ && matrixDirty_) {
        return;  // descendants of a dirty transform are dirty already
    }
    rotationDirty_ = originDirty_ = matrixDirty_ = true;
    // In scenes of many players the children are seldom in cache: the next sibling is asked
    // for before this child's descendants are marked, so that their loads overlap.
    for (Transform* child = firstChild_; child != nullptr;) {
        Transform* next = child->nextSibling_;
        __builtin_prefetch(next);
        child->MarkWorldDirty();
        child = next;
    }
}

void Transform::AddChild(Transform& child) {
    if (children_.empty()) {
        firstChild_ = &child;
    } else {
        children_.back()->nextSibling_ = &child;
    }
    child.nextSibling_ = nullptr;
    children_.push_back(&child);
}

void Transform::RemoveChild(Transform& child) {
    auto found = std::find(children_.begin(), children_.end(), &child);
    if (found == children_.end()) {
        return;
    }
    Transform* next = child.nextSibling_;
    if (found == children_.begin()) {
        firstChild_ = next;
    } else {
        (*(found - 1))->nextSibling_ = next;
    }
    child.nextSibling_ = nullptr;
    children_.erase(found);
}

void Transform::ForgetDirty() {
    rotationDirty_ = originDirty_ = matrixDirty_ = false;
}

// World values are worked out separately and only when asked: the rotation from the parent's
// rotation, the origin (the matrix's last column) from the parent's matrix, the whole matrix
// when a child or a point needs it. Each is the same expression, with the same bits, as when
// the whole matrix is built at once; many bones are only ever asked where they are.

void Transform::UpdateRotation() const {
    if (!rotationDirty_) {
        return;
    }
    worldRotation_ =
        parent_ != nullptr ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
    rotationDirty_ = false;
}

void Transform::UpdateOrigin() const {
    if (!originDirty_) {
        return;
    }
    localToWorld_[3] =
        parent_ != nullptr
            ? maths::TranslationRotationScaleOrigin(parent_->LocalToWorld(), localPosition_,
                                                    localRotation_, localScale_)
            : maths::TranslationRotationScaleOrigin(localPosition_, localRotation_, localScale_);
    originDirty_ = false;
}

// The local matrix is kept between moves of the transform itself: most bones of a rig are not
// written in a frame but are carried along by an ancestor that moves several times a frame,
// and each time their world matrix is asked for, the same local matrix would be built again.
// Its last column is the one the position alone gives (local values are always finite), so only
// the other three are kept.
Matrix4 Transform::LocalMatrix() const {
    if (localMatrixDirty_) {
        const Matrix4 local =
            maths::TranslationRotationScale(localPosition_, localRotation_, localScale_);
        localAxes_[0] = local[0];
        localAxes_[1] = local[1];
        localAxes_[2] = local[2];
        localMatrixDirty_ = false;
    }
    return Matrix4(localAxes_[0], localAxes_[1], localAxes_[2],
                   maths::TranslationOrigin(localPosition_));
}

void Transform::UpdateMatrix() const {
    if (!matrixDirty_) {
        return;
    }
    localToWorld_ =
        parent_ != nullptr ? maths::Product(parent_->LocalToWorld(), LocalMatrix()) : LocalMatrix();
    matrixDirty_ = originDirty_ = false;
}

void Transform::SetLocalPosition(Vector3 position) {
    if (!Accepts(position, "position")) {
        return;
    }
    localPosition_ = position;
    Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (!Accepts(scale, "scale")) {
        return;
    }
    localScale_ = scale;
    MarkScaleDirty();
    Touch();
}

const Matrix4& Transform::LocalToWorld() const {
    UpdateMatrix();
    return localToWorld_;
}

void Transform::UpdateWorld() const {
    if (!rotationDirty_ && !matrixDirty_) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->UpdateWorld();
    }
    // The parent's are up to date: neither climbs further.
    UpdateRotation();
    UpdateMatrix();
}

Matrix4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vector3 Transform::Position() const {
    UpdateOrigin();
    return Vector3(localToWorld_[3]);
}

void Transform::SetPosition(Vector3 position) {
    if (parent_ == nullptr) {
        SetLocalPosition(position);
        return;
    }
    SetLocalPosition(PointInParent(position));
}

Vector3 Transform::PointInParent(Vector3 point) const {
    return Vector3(parent_->WorldToLocal() * Vector4(point, 1.0f));
}

Quaternion Transform::Rotation() const {
    UpdateRotation();
    return worldRotation_;
}

Vector3 Transform::LossyScale() const {
    if (scaleDirty_) {
        Vector3 scale = localScale_;
        for (Transform* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
            scale *= ancestor->localScale_;
        }
        lossyScale_ = scale;
        scaleDirty_ = false;
    }
    return lossyScale_;
}

void Transform::MarkScaleDirty() {
    // Scales change seldom; every descendant is marked, kept values or not.
    scaleDirty_ = true;
    for (Transform* child : children_) {
        child->MarkScaleDirty();
    }
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    return Vector3(LocalToWorld() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    return Vector3(WorldToLocal() * Vector4(point, 1.0f));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = maths::AngleAxis(degrees, axis);
    Vector3 position = point + turn * (Position() - point);
    SetPositionAndRotation(position, turn * Rotation());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node != nullptr; node = node->parent_) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return true;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        return false;
    }
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    bool wasActive = owner_.ActiveInHierarchy();

    if (parent_ != nullptr) {
        parent_->RemoveChild(*this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->AddChild(*this);
    }
    MarkScaleDirty();
    owner_.RefreshActiveInHierarchy();
    owner_.GetScene().OnParentChanged(owner_);

    if (worldPositionStays) {
        Vector3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vector3(1.0f);
        localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        MarkScaleDirty();
        ForgetDirty();  // force the full re-mark below
        Touch();
        SetPositionAndRotation(worldPosition, worldRotation);
    } else {
        ForgetDirty();
        Touch();
    }
    if (wasActive != owner_.ActiveInHierarchy()) {
        owner_.GetScene().PropagateActivation(owner_, !wasActive);
    }
    return true;
}

Transform* Transform::FindChild(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->GetGameObject().Name() == name) {
            return child;
        }
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>& siblings =
        parent_ != nullptr ? parent_->children_ : owner_.GetScene().RootTransforms();
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

std::uint64_t Transform::WorldChangeStamp() const {
    std::uint64_t stamp = changeStamp_;
    for (const Transform* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        stamp = std::max(stamp, ancestor->changeStamp_);
    }
    return stamp;
}

}  // namespace engine
