/*
 * Forwards time readings to the bound clock. The mode chooses between scaled and unscaled values
 * for the delta and the time, while the frame count is the same in both modes.
 */
#include "tovra/platform/characters/TimeMode.h"

#include "tovra/platform/engine/Clock.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

float TimeMode::DeltaTime() const {
    if (clock_ == nullptr) {
        return 0.0f;
    }
    return m_UpdateTime == UpdateMode::UnscaledTime ? clock_->UnscaledDeltaTime()
                                                    : clock_->DeltaTime();
}

float TimeMode::Time() const {
    if (clock_ == nullptr) {
        return 0.0f;
    }
    return m_UpdateTime == UpdateMode::UnscaledTime ? clock_->UnscaledTime() : clock_->Time();
}

int TimeMode::FrameCount() const {
    return clock_ != nullptr ? clock_->FrameCount() : 0;
}

void TimeMode::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_UpdateTime", m_UpdateTime,
             "Game time (slowed or sped up by the time scale) or unscaled time.");
}

// The unnamed parameter just selects the overload by type. The numbers must match the enumerator
// values in the header, and the description is built once, on the first call.
const engine::EnumDescription& DescribeEnum(TimeMode::UpdateMode) {
    static const engine::EnumDescription description("UpdateMode",
                                                     {{"GameTime", 0}, {"UnscaledTime", 1}});
    return description;
}

}  // namespace characters
