/*
 * Combines the registered gravity influences into one factor and provides the default operations
 * that move, turn and scale the character's root transform. The owner is set at start-up, so
 * before that the set and add operations do nothing.
 */
#include "tovra/platform/characters/UnitDriver.h"

#include <algorithm>

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

// Starting from 1 means an influence can weaken gravity but not strengthen it: 0.5 and 0.2 give
// 0.2, while 1.5 alone gives 1.
float UnitDriver::GravityInfluence() const {
    float influence = 1.0f;
    for (const Influence& entry : influences_) {
        influence = std::min(influence, entry.value);
    }
    return influence;
}

// Changing an existing entry in place keeps one entry per key, which is why RemoveGravityInfluence
// can stop at the first match.
void UnitDriver::SetGravityInfluence(int key, float influence) {
    for (Influence& entry : influences_) {
        if (entry.key == key) {
            entry.value = influence;
            return;
        }
    }
    influences_.push_back(Influence{key, influence});
}

bool UnitDriver::RemoveGravityInfluence(int key) {
    auto found = std::find_if(influences_.begin(), influences_.end(),
                              [key](const Influence& entry) { return entry.key == key; });
    if (found == influences_.end()) {
        return false;
    }
    influences_.erase(found);
    return true;
}

engine::Vector3 UnitDriver::LocalMoveDirection() const {
    if (Character() == nullptr) {
        return WorldMoveDirection();
    }
    return Character()->GetTransform().InverseTransformDirection(WorldMoveDirection());
}

void UnitDriver::SetPosition(engine::Vector3 position) {
    if (Character() == nullptr) {
        return;
    }
    // With a height of 2, feet at y = 0 put the root at y = 1. Without a motion unit the height
    // counts as 0 and the root lands on the given position itself.
    float height = Character()->Motion() != nullptr ? Character()->Motion()->Height() : 0.0f;
    Character()->GetTransform().SetPosition(position + engine::maths::kUp * (height * 0.5f));
}

void UnitDriver::SetRotation(engine::Quaternion rotation) {
    if (Character() != nullptr) {
        Character()->GetTransform().SetRotation(rotation);
    }
}

void UnitDriver::SetScale(engine::Vector3 scale) {
    if (Character() != nullptr) {
        Character()->GetTransform().SetLocalScale(scale);
    }
}

// Shifts the root as it is, with no half-height offset, since the amount is a difference and not a
// feet position.
void UnitDriver::AddPosition(engine::Vector3 amount) {
    if (Character() != nullptr) {
        engine::Transform& root = Character()->GetTransform();
        root.SetPosition(root.Position() + amount);
    }
}

void UnitDriver::AddRotation(engine::Quaternion amount) {
    if (Character() != nullptr) {
        engine::Transform& root = Character()->GetTransform();
        root.SetRotation(root.Rotation() * amount);
    }
}

// Adds to the scale per component and does not multiply: 1 plus 0.5 gives 1.5.
void UnitDriver::AddScale(engine::Vector3 scale) {
    if (Character() != nullptr) {
        engine::Transform& root = Character()->GetTransform();
        root.SetLocalScale(root.LocalScale() + scale);
    }
}

void UnitDriver::DescribeState(engine::SettingsVisitor& state) {
    // Called first so that the unit's enabled state is reported ahead of the driver's own.
    Unit::DescribeState(state);
    state.Report("grounded", IsGrounded(), "Whether the body stands on the ground.");
}

}  // namespace characters
