#pragma once
// The jump record of a motion unit: whether it may jump, how many jumps in the air, the
// velocity change of a jump and the seconds between jumps.

#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class MotionJump : public engine::Reflectable {
public:
    bool m_CanJump = true;
    int m_AirJumps = 0;
    float m_JumpForce = 5.0f;
    float m_JumpCooldown = 0.5f;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
};

}  // namespace characters
