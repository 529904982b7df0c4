#pragma once
// Base of the player slot: turns input into requests of the motion unit. Holds whether the
// player may control the character and the input direction the unit worked out this frame.

#include "tovra/platform/characters/Unit.h"
#include "tovra/platform/engine/Maths.h"

namespace characters {

class UnitPlayer : public Unit {
public:
    bool IsControllable() const { return m_IsControllable; }
    void SetIsControllable(bool controllable) { m_IsControllable = controllable; }

    engine::Vector3 InputDirection() const { return inputDirection_; }
    void SetInputDirection(engine::Vector3 direction) { inputDirection_ = direction; }

    std::string ToString() const override { return "Player"; }

    // Derived units call this first from their own DescribeSettings.
    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeState(engine::SettingsVisitor& state) override;

private:
    bool m_IsControllable = true;
    engine::Vector3 inputDirection_{0.0f};
};

}  // namespace characters
