/*
 * Tests a value against a number and renders the same comparison as text. Match fetches the number
 * through m_CompareTo with the caller's args on each call, then applies the chosen operator;
 * equality and its opposite go through Approximately, while the four orderings compare the floats
 * exactly.
 */
#include "tovra/platform/characters/CompareNumber.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

const engine::EnumDescription& DescribeEnum(CompareNumber::Comparison) {
    static const engine::EnumDescription description("Comparison", {{"Equal", 0},
                                                                    {"Different", 1},
                                                                    {"Less", 2},
                                                                    {"Greater", 3},
                                                                    {"LessOrEqual", 4},
                                                                    {"GreaterOrEqual", 5}});
    return description;
}

bool CompareNumber::Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger magnitude: at 1000 it is about 0.001, so 1000 and
    // 1000.0005 match, while at 1 it is 0.000001 and 1 and 1.001 do not. The floor keeps it above
    // zero when both are 0, where a strict less-than would otherwise fail.
    return std::fabs(b - a) < std::max(1e-6f * scale, engine::maths::kSmallestPositiveFloat * 8.0f);
}

const char* CompareNumber::Symbol(Comparison comparison) {
    switch (comparison) {
        case Comparison::Equal:
            return "=";
        case Comparison::Different:
            return "!=";
        case Comparison::Less:
            return "<";
        case Comparison::Greater:
            return ">";
        case Comparison::LessOrEqual:
            return "<=";
        case Comparison::GreaterOrEqual:
            return ">=";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

bool CompareNumber::Match(float value, const Args& args) const {
    float number = m_CompareTo.Get(args);
    switch (m_Comparison) {
        case Comparison::Equal:
            return Approximately(value, number);
        case Comparison::Different:
            // Also true when either side is NaN, since Approximately is then false.
            return !Approximately(value, number);
        case Comparison::Less:
            return value < number;
        case Comparison::Greater:
            return value > number;
        case Comparison::LessOrEqual:
            // Exact, so a value a hair above the number fails here though Equal accepts it.
            return value <= number;
        case Comparison::GreaterOrEqual:
            return value >= number;
    }
    return false;
}

std::string CompareNumber::Text() const {
    return fmt::format("{0} {1}", Symbol(m_Comparison), m_CompareTo.Text());
}

void CompareNumber::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Comparison", m_Comparison, "How the number is compared.");
    settings("m_CompareTo", m_CompareTo, "The number it is compared with.");
}

}  // namespace characters
