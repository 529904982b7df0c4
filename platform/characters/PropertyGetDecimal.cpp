/*
 * Yields a number by forwarding the call arguments to an owned getter, which callers can replace
 * at run time.
 */
#include "tovra/platform/characters/PropertyGetDecimal.h"

#include "tovra/platform/characters/GetDecimalConstant.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

PropertyGetDecimal::PropertyGetDecimal() : m_Property(std::make_unique<GetDecimalConstant>()) {}

PropertyGetDecimal::PropertyGetDecimal(float constant)
    : m_Property(std::make_unique<GetDecimalConstant>(constant)) {}

float PropertyGetDecimal::Get(const Args& args) const {
    // The getter may be null after SetGetter or construction from a null pointer; Text falls back
    // to a matching "0".
    return m_Property ? m_Property->Get(args) : 0.0f;
}

std::string PropertyGetDecimal::Text() const {
    return m_Property ? m_Property->Text() : "0";
}

void PropertyGetDecimal::DescribeSettings(engine::SettingsVisitor& settings) {
    settings(nullptr, m_Property);
}

}  // namespace characters
