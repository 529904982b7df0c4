#pragma once
// A vector input source that always reads its setting: for scenes and tests without a device.

#include "tovra/platform/characters/InputValueVector2Base.h"

namespace characters {

class InputValueVector2Constant : public InputValueVector2Base {
public:
    engine::Vector2 Read() override { return m_Value; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    engine::Vector2 m_Value{0.0f};
};

}  // namespace characters
