#pragma once
// A list of conditions, met when every one is (an empty list is met). Conditions are checked in
// order and the check stops at the first one not met, so later ones are not evaluated. In a
// scene file the list of conditions stands in its place.

#include <memory>
#include <vector>

#include "tovra/platform/characters/Condition.h"

namespace characters {

class ConditionList {
public:
    bool Check(Args& args);

    std::vector<std::unique_ptr<Condition>>& Conditions() { return m_Conditions; }
    void Add(std::unique_ptr<Condition> condition) { m_Conditions.push_back(std::move(condition)); }

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    std::vector<std::unique_ptr<Condition>> m_Conditions;
};

}  // namespace characters
