#pragma once
// A visual-scripting setting that yields a number when evaluated with call arguments; a new one
// yields the constant 0. In a scene file its getter stands in its place.

#include <memory>
#include <string>

#include "tovra/platform/characters/PropertyTypeGetDecimal.h"

namespace characters {

class PropertyGetDecimal {
public:
    PropertyGetDecimal();
    explicit PropertyGetDecimal(float constant);
    explicit PropertyGetDecimal(std::unique_ptr<PropertyTypeGetDecimal> getter)
        : m_Property(std::move(getter)) {}

    // 0 without a getter.
    float Get(const Args& args) const;
    std::string Text() const;

    PropertyTypeGetDecimal* Getter() const { return m_Property.get(); }
    void SetGetter(std::unique_ptr<PropertyTypeGetDecimal> getter) {
        m_Property = std::move(getter);
    }

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    std::unique_ptr<PropertyTypeGetDecimal> m_Property;
};

}  // namespace characters
