#pragma once
// A number comparison for conditions: an operator and a number getter. Match tests a value
// against them with the value on the left. Equal and different are approximate: two values are
// equal when they differ by less than a millionth of the larger magnitude (or by less than a
// tiny floor, so equality with 0 is in effect exact). A new comparison tests equality with 0.
// Text renders it as "= 0", "< 0.5", ...

#include <string>

#include "tovra/platform/characters/PropertyGetDecimal.h"
#include "tovra/platform/engine/EnumDescription.h"

namespace characters {

class CompareNumber {
public:
    enum class Comparison {
        Equal = 0,
        Different = 1,
        Less = 2,
        Greater = 3,
        LessOrEqual = 4,
        GreaterOrEqual = 5
    };

    CompareNumber() = default;
    CompareNumber(Comparison comparison, float number)
        : m_Comparison(comparison), m_CompareTo(number) {}

    bool Match(float value, const Args& args) const;
    std::string Text() const;

    Comparison GetComparison() const { return m_Comparison; }
    void SetComparison(Comparison comparison) { m_Comparison = comparison; }
    PropertyGetDecimal& CompareTo() { return m_CompareTo; }

    static bool Approximately(float a, float b);
    // The operator's symbol: "=", "!=", "<", ">", "<=", ">=".
    static const char* Symbol(Comparison comparison);

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    Comparison m_Comparison = Comparison::Equal;
    PropertyGetDecimal m_CompareTo;
};

const engine::EnumDescription& DescribeEnum(CompareNumber::Comparison);

}  // namespace characters
