/*
 * Writes its text setting to the log; the title shows the same text in quotes.
 */
#include "tovra/platform/characters/InstructionLog.h"

#include <fmt/format.h>

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

std::string InstructionLog::Title() const {
    return fmt::format("Log \"{0}\"", m_Text);
}

InstructionResult InstructionLog::Run(Args& args) {
    (void)args;
    engine::Log::Info(m_Text);
    // Nothing is waited for, so the list goes on without yielding a frame.
    return InstructionResult::Finished;
}

void InstructionLog::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Text", m_Text, "The line written to the log.");
}

}  // namespace characters
