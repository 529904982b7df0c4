#pragma once
// The dash record of a motion unit: dashes allowed in succession, whether in the air, and the
// cooldown in seconds.

#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class MotionDash : public engine::Reflectable {
public:
    int m_InSuccession = 0;
    bool m_DashInAir = false;
    float m_Cooldown = 1.0f;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
};

}  // namespace characters
