#pragma once
// Base of every visual-scripting condition: a test with a summary text. Check applies the
// framework's own settings around the derived Run: a condition switched off is not run at all
// and counts as met; the sign false negates the result. Derived conditions call this class's
// DescribeSettings first from their own.

#include <string>

#include "tovra/platform/characters/Args.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class Condition : public engine::Reflectable {
public:
    ~Condition() override = default;

    virtual std::string Summary() const { return "(condition)"; }
    virtual bool Run(Args& args) = 0;

    bool Check(Args& args);

    bool Sign() const { return m_Sign; }
    void SetSign(bool sign) { m_Sign = sign; }
    bool IsEnabled() const { return m_IsEnabled; }
    void SetIsEnabled(bool enabled) { m_IsEnabled = enabled; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;

private:
    bool m_Sign = true;
    bool m_IsEnabled = true;
};

}  // namespace characters
