/*
 * Holds up an instruction list for a set time: Run notes the start on the scene clock, and each
 * later Resume measures the time elapsed since.
 */
#include "tovra/platform/characters/InstructionWait.h"

#include <fmt/format.h>

#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

namespace {

// Uses the scene of Self, or of Target when there is no Self; null when both are missing.
const engine::Clock* ClockOf(const Args& args) {
    engine::GameObject* object = args.Self() != nullptr ? args.Self() : args.Target();
    return object != nullptr ? &object->GetScene().GetClock() : nullptr;
}

}  // namespace

std::string InstructionWait::Title() const {
    return fmt::format("Wait {0} seconds", m_Seconds);
}

InstructionResult InstructionWait::Run(Args& args) {
    const engine::Clock* clock = ClockOf(args);
    // Without a scene there is no clock to wait on.
    if (clock == nullptr || !(m_Seconds > 0.0f)) {
        // The negated test above also ends the wait here for a NaN, besides zero and negative
        // values.
        return InstructionResult::Finished;
    }
    startTime_ = clock->PreciseTime();
    return InstructionResult::Running;
}

InstructionResult InstructionWait::Resume(Args& args) {
    const engine::Clock* clock = ClockOf(args);
    // With 1 second and a start at 10.0, the first Resume at 11.0 or later finishes; losing the
    // clock midway finishes too.
    if (clock == nullptr || clock->PreciseTime() - startTime_ >= m_Seconds) {
        return InstructionResult::Finished;
    }
    return InstructionResult::Running;
}

void InstructionWait::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_Seconds", m_Seconds, {"s", "How long to wait before the next instruction."});
}

}  // namespace characters
