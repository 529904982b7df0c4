#pragma once
// A float input source that always reads its setting: for scenes and tests without a device.

#include "tovra/platform/characters/InputValueFloatBase.h"

namespace characters {

class InputValueFloatConstant : public InputValueFloatBase {
public:
    float Read() override { return m_Value; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    float m_Value = 0.0f;
};

}  // namespace characters
