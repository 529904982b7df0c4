#include "tovra/platform/animation/TwoBoneIKSolver.h"

#include <algorithm>
#include <cmath>

#include "tovra/platform/animation/QuaternionLanes.h"

namespace animation {

namespace {

constexpr float kEpsilon = 1e-6f;

// The chain's quaternion arithmetic, four lanes at a time: the same bits as glm's operator*,
// normalize and inverse.
engine::Quaternion Multiply(engine::Quaternion q, engine::Quaternion p) {
    return QuaternionLanes::Multiply(q, p);
}
engine::Quaternion Normalize(engine::Quaternion q) {
    return QuaternionLanes::Normalize(q);
}
engine::Quaternion Conjugate(engine::Quaternion q) {
    return QuaternionLanes::Conjugate(q);
}

// The part of v at right angles to the unit direction axis, normalised; zero when v is (almost)
// along axis. (Inline, as the solve's other steps, for the reason ShortestTurn gives.)
[[gnu::always_inline]] inline engine::Vector3 PerpendicularTo(engine::Vector3 v,
                                                              engine::Vector3 axis) {
    engine::Vector3 perpendicular = v - axis * glm::dot(v, axis);
    float length = glm::length(perpendicular);
    return length > 1e-5f * std::max(1.0f, glm::length(v)) ? perpendicular / length
                                                           : engine::Vector3(0.0f);
}

// Some unit direction at right angles to the unit axis.
engine::Vector3 AnyPerpendicular(engine::Vector3 axis) {
    engine::Vector3 candidate =
        std::abs(axis.y) < 0.9f ? engine::maths::kUp : engine::maths::kForward;
    return glm::normalize(glm::cross(glm::cross(axis, candidate), axis));
}

}  // namespace

bool TwoBoneIKSolver::IsChain(const engine::Transform* root, const engine::Transform* mid,
                              const engine::Transform* tip) {
    return root != nullptr && mid != nullptr && tip != nullptr && root != mid && mid != tip &&
           mid->IsChildOf(*root) && tip->IsChildOf(*mid);
}

bool TwoBoneIKSolver::IsChain(const engine::Transform* root, const engine::Transform* mid,
                              const engine::Transform* tip, std::uint64_t hierarchyVersion,
                              ChainCheck& check) {
    if (check.hierarchyVersion != hierarchyVersion || check.bones[0] != root ||
        check.bones[1] != mid || check.bones[2] != tip) {
        check.bones[0] = root;
        check.bones[1] = mid;
        check.bones[2] = tip;
        check.hierarchyVersion = hierarchyVersion;
        check.chain = IsChain(root, mid, tip);
    }
    return check.chain;
}

engine::Quaternion TwoBoneIKSolver::FromToRotation(engine::Vector3 from, engine::Vector3 to) {
    float fromLength = glm::length(from);
    float toLength = glm::length(to);
    if (fromLength < kEpsilon || toLength < kEpsilon) {
        return engine::maths::Identity();
    }
    from /= fromLength;
    to /= toLength;
    float cosine = glm::dot(from, to);
    if (cosine >= 1.0f - 1e-7f) {
        return engine::maths::Identity();
    }
    if (cosine <= -1.0f + 1e-6f) {
        return glm::angleAxis(3.14159265f, AnyPerpendicular(from));
    }
    engine::Vector3 axis = glm::cross(from, to);
    // Half-angle form: exact for small angles where acos would lose precision.
    float s = std::sqrt((1.0f + cosine) * 2.0f);
    return Normalize(engine::Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

namespace {

// FromToRotation for the solve, which turns whole limbs every frame: the same rotation from the
// half-way quaternion (|from| |to| + from . to, from x to), with one square root and two
// divisions fewer on the way from the directions to the unit result. Its bits differ from
// FromToRotation's by rounding; the cases it leaves to the identity or a half turn are the same.
// Kept inline: a quaternion returned from a call comes back in two halves that the product
// using it must put together again through memory, which the solve then waits for.
[[gnu::always_inline]] inline engine::Quaternion ShortestTurn(engine::Vector3 from,
                                                              engine::Vector3 to) {
    float fromLength = glm::length(from);
    float toLength = glm::length(to);
    if (fromLength < kEpsilon || toLength < kEpsilon) {
        return engine::maths::Identity();
    }
    float lengths = fromLength * toLength;
    float along = glm::dot(from, to);
    float cosine = along / lengths;
    if (cosine >= 1.0f - 1e-7f) {
        return engine::maths::Identity();
    }
    if (cosine <= -1.0f + 1e-6f) {
        return glm::angleAxis(3.14159265f, AnyPerpendicular(from / fromLength));
    }
    engine::Vector3 axis = glm::cross(from, to);
    return Normalize(engine::Quaternion(lengths + along, axis.x, axis.y, axis.z));
}

// Where the mid joint and the tip go: worked out once from the chain's world positions before
// it is turned.
struct Bend {
    bool solved = false;  // false: the position is left alone (weight 0, no length, no distance)
    engine::Vector3 midGoal{0.0f};
    engine::Vector3 tipGoal{0.0f};
};

[[gnu::always_inline]] inline Bend PlanBend(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                            const TwoBoneIKGoal& goal, float positionWeight,
                                            float hintWeight) {
    Bend bend;
    float upperLength = glm::length(b - a);
    float lowerLength = glm::length(c - b);
    engine::Vector3 target = c + (goal.targetPosition - c) * positionWeight;
    engine::Vector3 toTarget = target - a;
    float distance = glm::length(toTarget);
    if (positionWeight <= 0.0f || upperLength <= kEpsilon || lowerLength <= kEpsilon ||
        distance <= kEpsilon) {
        return bend;
    }
    engine::Vector3 direction = toTarget / distance;
    float reach = std::clamp(distance, std::abs(upperLength - lowerLength) + kEpsilon,
                             upperLength + lowerLength);

    engine::Vector3 currentPole = PerpendicularTo(b - a, direction);
    engine::Vector3 hintPole =
        goal.hasHint ? PerpendicularTo(goal.hint - a, direction) : engine::Vector3(0.0f);
    bool hasHintPole = glm::dot(hintPole, hintPole) > 0.0f && hintWeight > 0.0f;
    engine::Vector3 pole = currentPole;
    if (glm::dot(pole, pole) == 0.0f) {
        // A straight chain has no bend plane of its own.
        pole = hasHintPole ? hintPole : AnyPerpendicular(direction);
    } else if (hasHintPole && hintWeight >= 1.0f) {
        // Turned all the way toward the hint, the bend plane is the hint's own: both poles are
        // unit and at right angles to the root-target line.
        pole = hintPole;
    } else if (hasHintPole) {
        // Turn the bend plane about the root-target line toward the hint, by its weight.
        float angle = std::atan2(glm::dot(glm::cross(currentPole, hintPole), direction),
                                 glm::dot(currentPole, hintPole));
        pole = glm::angleAxis(angle * hintWeight, direction) * currentPole;
    }

    float cosine = (upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                   (2.0f * upperLength * reach);
    cosine = std::clamp(cosine, -1.0f, 1.0f);
    float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    bend.solved = true;
    bend.midGoal = a + direction * (upperLength * cosine) + pole * (upperLength * sine);
    bend.tipGoal = a + direction * reach;
    return bend;
}

// The space a chain hangs in: its root's parent, whose world matrix and rotation turning the
// chain leaves as they are. World values below it are worked out from local values as the
// transforms work them out, so that a chain of direct children is read once and each of its
// bones written once, instead of reading every bone's world matrix again after each turn.
class ParentSpace {
public:
    explicit ParentSpace(const engine::Transform* parent)
        : parent_(parent),
          matrix_(parent != nullptr ? parent->LocalToWorld() : engine::Matrix4(1.0f)),
          rotation_(parent != nullptr ? parent->Rotation() : engine::maths::Identity()) {}

    // A child's world position, with the bits its transform gives it.
    engine::Vector3 Origin(const engine::Transform& child) const {
        return engine::Vector3(
            parent_ != nullptr
                ? engine::maths::TranslationRotationScaleOrigin(
                      matrix_, child.LocalPosition(), child.LocalRotation(), child.LocalScale())
                : engine::maths::TranslationRotationScaleOrigin(
                      child.LocalPosition(), child.LocalRotation(), child.LocalScale()));
    }

    // A direction (with its length) in the parent's space, in world space: the matrix's 3x3
    // part alone, since a direction has no translation.
    engine::Vector3 Direction(engine::Vector3 local) const {
        return engine::Vector3(matrix_[0]) * local.x + engine::Vector3(matrix_[1]) * local.y +
               engine::Vector3(matrix_[2]) * local.z;
    }

    // Whether the matrix's 3x3 part is a rotation times one scale, to rounding: a world turn of
    // a child then turns the points below it about it as it turns the child. (A stretched or
    // mirrored parent turns them otherwise, as its matrix does.)
    bool Conformal() const {
        if (parent_ == nullptr) {
            return true;
        }
        const engine::Vector3 x(matrix_[0]);
        const engine::Vector3 y(matrix_[1]);
        const engine::Vector3 z(matrix_[2]);
        const float squared = glm::dot(x, x);
        const float tolerance = 1e-6f * squared;
        return squared > 0.0f && std::abs(glm::dot(y, y) - squared) <= tolerance &&
               std::abs(glm::dot(z, z) - squared) <= tolerance &&
               std::abs(glm::dot(x, y)) <= tolerance && std::abs(glm::dot(x, z)) <= tolerance &&
               std::abs(glm::dot(y, z)) <= tolerance && glm::dot(glm::cross(x, y), z) > 0.0f;
    }

    // A child's world rotation from its local one, and back, as its transform has them.
    engine::Quaternion WorldRotation(engine::Quaternion local) const {
        return parent_ != nullptr ? Normalize(Multiply(rotation_, local)) : local;
    }
    // Not normalised: the transform that is given it normalises it.
    engine::Quaternion LocalRotation(engine::Quaternion world) const {
        return parent_ != nullptr ? Multiply(Conjugate(rotation_), world) : world;
    }

private:
    const engine::Transform* parent_;
    engine::Matrix4 matrix_;
    engine::Quaternion rotation_;
};

// A root-mid-tip chain of direct children, read once as local values in its parent's space. Its
// bones may be owed a rotation (owed, by root, mid and tip, or none): the chain starts from
// those, and each owed bone is written once, by its turn or by GiveOwed.
//
// A turn moves the chain's world values with it (rotations by a product, the joints by turning
// them about the root) instead of working them out again from the local rotation written: the
// next turn does not wait for the transform's normalising, and the world rotations, unit to
// rounding, are normalised only where a transform is given a product of them.
class DirectChain {
public:
    DirectChain(engine::Transform& root, engine::Transform& mid, engine::Transform& tip,
                PoseStream::Handover* owed)
        : root_(root),
          mid_(mid),
          tip_(tip),
          owed_(owed),
          space_(root.Parent()),
          conformal_(space_.Conformal()),
          upper_(root.LocalScale() * mid.LocalPosition()),
          lower_(root.LocalScale() *
                 (StartRotation(1, mid) * (mid.LocalScale() * tip.LocalPosition()))),
          a_(space_.Origin(root)) {
        WorkOutPositions(StartRotation(0, root));
        rootRotation_ = space_.WorldRotation(StartRotation(0, root));
        midRotation_ = Normalize(Multiply(rootRotation_, StartRotation(1, mid)));
    }

    engine::Vector3 RootPosition() const { return a_; }
    engine::Vector3 MidPosition() const { return b_; }
    engine::Vector3 TipPosition() const { return c_; }
    engine::Quaternion TipRotation() const {
        return Normalize(Multiply(midRotation_, StartRotation(2, tip_)));
    }

    // Turns the root by a world rotation (unit); the mid and tip move with it.
    void TurnRoot(engine::Quaternion turn) {
        const engine::Quaternion rootRotation = Multiply(turn, rootRotation_);
        if (!Write(0, root_, space_.LocalRotation(rootRotation))) {
            return;  // refused: the chain stays as it was
        }
        rootRotation_ = rootRotation;
        midRotation_ = Multiply(turn, midRotation_);
        if (conformal_) {
            b_ = a_ + turn * (b_ - a_);
            c_ = a_ + turn * (c_ - a_);
        } else {
            WorkOutPositions(root_.LocalRotation());
        }
    }

    // Turns the mid by a world rotation; the tip moves with it (it is not read again).
    void TurnMid(engine::Quaternion turn) {
        const engine::Quaternion midRotation = Multiply(turn, midRotation_);
        if (Write(1, mid_, Multiply(Conjugate(rootRotation_), midRotation))) {
            midRotation_ = midRotation;
        }
    }

    void SetTipRotation(engine::Quaternion rotation) {
        Write(2, tip_, Multiply(Conjugate(midRotation_), rotation));
    }

    // The bones the solve did not turn get their owed rotations.
    void GiveOwed() {
        engine::Transform* bones[3] = {&root_, &mid_, &tip_};
        TwoBoneIKSolver::GiveOwed(bones, owed_);
    }

private:
    bool Owed(int bone) const { return owed_ != nullptr && owed_[bone].owed; }

    engine::Quaternion StartRotation(int bone, const engine::Transform& transform) const {
        return Owed(bone) ? owed_[bone].held : transform.LocalRotation();
    }

    // Gives the bone a local rotation; false when it is not finite, and so refused. (The sum is
    // not finite whenever a part is not; its overflow only refuses it here too.)
    bool Write(int bone, engine::Transform& transform, engine::Quaternion rotation) {
        const bool finite = std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w);
        if (Owed(bone)) {
            owed_[bone].owed = false;
            if (!finite) {
                // A refused rotation leaves the bone as it is, which must then be the owed
                // rotation, as when that was written before the solve.
                transform.SetNormalizedLocalRotation(owed_[bone].held);
            }
        }
        // A product of unit rotations, unit to within its rounding: kept as it is.
        transform.SetNormalizedLocalRotation(rotation);
        return finite;
    }

    // The joints from the root's local rotation, as its transform places them.
    void WorkOutPositions(engine::Quaternion rootLocal) {
        b_ = a_ + space_.Direction(rootLocal * upper_);
        c_ = b_ + space_.Direction(rootLocal * lower_);
    }

    engine::Transform& root_;
    engine::Transform& mid_;
    engine::Transform& tip_;
    PoseStream::Handover* owed_;
    ParentSpace space_;
    bool conformal_;
    engine::Vector3 upper_;  // root to mid, in the root's space before its rotation
    // Mid to tip, in the root's space before its rotation, with the mid as it was: positions
    // are worked out only before the mid turns.
    engine::Vector3 lower_;
    engine::Vector3 a_;  // the root's world position, which turning the chain leaves alone
    engine::Vector3 b_{0.0f};
    engine::Vector3 c_{0.0f};
    engine::Quaternion rootRotation_{1, 0, 0, 0};
    engine::Quaternion midRotation_{1, 0, 0, 0};
};

// A chain with other bones between its three: read back from the transforms after each turn.
class AnyChain {
public:
    AnyChain(engine::Transform& root, engine::Transform& mid, engine::Transform& tip)
        : root_(root), mid_(mid), tip_(tip) {}

    engine::Vector3 RootPosition() const { return root_.Position(); }
    engine::Vector3 MidPosition() const { return mid_.Position(); }
    engine::Vector3 TipPosition() const { return tip_.Position(); }
    engine::Quaternion TipRotation() const { return tip_.Rotation(); }

    void TurnRoot(engine::Quaternion turn) { root_.SetRotation(turn * root_.Rotation()); }
    void TurnMid(engine::Quaternion turn) { mid_.SetRotation(turn * mid_.Rotation()); }
    void SetTipRotation(engine::Quaternion rotation) { tip_.SetRotation(rotation); }

private:
    engine::Transform& root_;
    engine::Transform& mid_;
    engine::Transform& tip_;
};

template <class Chain>
void SolveChain(Chain& chain, const TwoBoneIKGoal& goal) {
    float positionWeight = engine::maths::Clamp01(goal.positionWeight);
    float rotationWeight = engine::maths::Clamp01(goal.rotationWeight);
    float hintWeight = engine::maths::Clamp01(goal.hintWeight);

    engine::Vector3 a = chain.RootPosition();
    // The rotation goal blends from the tip's rotation before the bend, so a partial weight
    // does not depend on how far the limb had to swing.
    engine::Quaternion tipRotation = chain.TipRotation();
    Bend bend =
        PlanBend(a, chain.MidPosition(), chain.TipPosition(), goal, positionWeight, hintWeight);
    if (bend.solved) {
        chain.TurnRoot(ShortestTurn(chain.MidPosition() - a, bend.midGoal - a));
        engine::Vector3 mid = chain.MidPosition();
        chain.TurnMid(ShortestTurn(chain.TipPosition() - mid, bend.tipGoal - mid));
    }
    if (rotationWeight >= 1.0f) {
        // What the blend ends on at full weight: the target, on the tip's side.
        chain.SetTipRotation(glm::dot(tipRotation, goal.targetRotation) < 0.0f
                                 ? -goal.targetRotation
                                 : goal.targetRotation);
    } else if (rotationWeight > 0.0f) {
        chain.SetTipRotation(glm::slerp(tipRotation, goal.targetRotation, rotationWeight));
    }
}

// Out of line and apart: the solve of a chain of direct children, run for every limb every
// frame, is then not spread over the code of this one too, and takes fewer cache lines.
[[gnu::noinline, gnu::cold]] void SolveAnyChain(engine::Transform& root, engine::Transform& mid,
                                                engine::Transform& tip, const TwoBoneIKGoal& goal) {
    AnyChain chain(root, mid, tip);
    SolveChain(chain, goal);
}

}  // namespace

void TwoBoneIKSolver::Solve(engine::Transform& root, engine::Transform& mid, engine::Transform& tip,
                            const TwoBoneIKGoal& goal) {
    Solve(root, mid, tip, goal, nullptr);
}

void TwoBoneIKSolver::Solve(engine::Transform& root, engine::Transform& mid, engine::Transform& tip,
                            const TwoBoneIKGoal& goal, PoseStream::Handover* owed) {
    engine::Transform* bones[3] = {&root, &mid, &tip};
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) {
        GiveOwed(bones, owed);
        return;  // nothing to move
    }
    if (mid.Parent() == &root && tip.Parent() == &mid) [[likely]] {
        DirectChain chain(root, mid, tip, owed);
        SolveChain(chain, goal);
        chain.GiveOwed();
    } else {
        // Read back from the transforms: they hold what they are owed first.
        GiveOwed(bones, owed);
        SolveAnyChain(root, mid, tip, goal);
    }
}

void TwoBoneIKSolver::GiveOwed(engine::Transform* const bones[3], PoseStream::Handover* owed) {
    if (owed == nullptr) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (owed[i].owed) {
            // What normalising the rotation handed over gives, kept as it is.
            bones[i]->SetNormalizedLocalRotation(owed[i].held);
            owed[i].owed = false;
        }
    }
}

}  // namespace animation
