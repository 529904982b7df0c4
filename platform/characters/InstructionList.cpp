#include "tovra/platform/characters/InstructionList.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

engine::Routine InstructionList::Run(Args args) {
    // By index, and looked up again after each wait: the list may change while a step waits.
    for (std::size_t i = 0; i < m_Instructions.size(); ++i) {
        if (m_Instructions[i] == nullptr) {
            continue;
        }
        InstructionResult result = m_Instructions[i]->Run(args);
        while (result == InstructionResult::Running) {
            co_await engine::NextFrame{};
            if (i >= m_Instructions.size() || m_Instructions[i] == nullptr) {
                break;
            }
            result = m_Instructions[i]->Resume(args);
        }
    }
}

void InstructionList::DescribeSettings(engine::SettingsVisitor& settings) {
    settings(nullptr, m_Instructions);
}

}  // namespace characters
