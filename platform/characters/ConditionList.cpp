/*
 * Joins its conditions with a short-circuiting and, and describes them as one unnamed setting.
 */
#include "tovra/platform/characters/ConditionList.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

bool ConditionList::Check(Args& args) {
    for (const std::unique_ptr<Condition>& condition : m_Conditions) {
        // An empty slot is skipped, which counts as met.
        if (condition && !condition->Check(args)) {
            return false;
        }
    }
    return true;
}

void ConditionList::DescribeSettings(engine::SettingsVisitor& settings) {
    settings(nullptr, m_Conditions);
}

}  // namespace characters
