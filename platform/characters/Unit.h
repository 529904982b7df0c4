#pragma once
// Base of every character unit (player, motion, driver, facing, animation). The character's
// unit kernel calls these operations: OnStartup once at the character's creation (in slot order
// player, motion, driver, facing, animation), OnEnable and OnDisable with the character,
// OnUpdate each frame and OnFixedUpdate each physics step in the same order, OnDispose at the
// character's destruction or when the unit is replaced. A derived unit begins each override
// with its base's handling of the same moment. Inside a unit, Character names the owner
// accessor: spell the type characters::Character.
//
// The input sources a unit holds in its input slots are its own: the base finds the slots in
// the unit's settings and starts their sources (with the character's scene as their context) at
// start-up, tells them when the unit is disabled and disposes of them; a unit polls them once
// per frame with UpdateOwnedInputs, at the point of its frame pass where its behaviour reads its
// inputs.

#include <string>

#include "tovra/platform/characters/OwnedInputs.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class Character;

class Unit : public engine::Reflectable {
public:
    Unit() = default;
    ~Unit() override = default;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // The owning character; none before start-up.
    characters::Character* Character() const { return character_; }

    virtual void OnStartup(characters::Character& character);
    virtual void OnDispose(characters::Character& character);
    virtual void OnEnable() {}
    virtual void OnDisable();
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    // Debug drawing for a selected character (the simulator's pictures, tools).
    virtual void OnDrawGizmos() {}

    // The unit's display name in lists.
    virtual std::string ToString() const { return "Unit"; }

    // A switched-off unit is not run: it is disabled (when its character's units are enabled),
    // and passed over in the per-frame and per-step passes until switched on again. Its
    // character switches it (Character::SetUnitEnabled).
    bool Enabled() const { return enabled_; }

    // Whether the unit runs; derived units call this first from their own DescribeState.
    void DescribeState(engine::SettingsVisitor& state) override;

protected:
    // Polls every input source in the unit's slots once (a source put there after start-up is
    // started first).
    void UpdateOwnedInputs();

private:
    friend class Character;
    characters::Character* character_ = nullptr;
    bool enabled_ = true;
    OwnedInputs ownedInputs_;
};

}  // namespace characters
