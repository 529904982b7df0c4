#pragma once
// A fixed number; its text is the number's shortest round-trip form ("0.5", "0").

#include "tovra/platform/characters/PropertyTypeGetDecimal.h"

namespace characters {

class GetDecimalConstant : public PropertyTypeGetDecimal {
public:
    GetDecimalConstant() = default;
    explicit GetDecimalConstant(float value) : m_Value(value) {}

    float Get(const Args&) const override { return m_Value; }
    std::string Text() const override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    float m_Value = 0.0f;
};

}  // namespace characters
