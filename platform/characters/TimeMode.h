#pragma once
// Which clock a character lives by: scaled game time or unscaled real time. Units read their
// frame delta, time and frame count through it, so a character can keep moving while the game
// is paused (unscaled) or slow down with the time scale (game).

#include "tovra/platform/engine/EnumDescription.h"

namespace engine {
class Clock;
class SettingsVisitor;
}  // namespace engine

namespace characters {

class TimeMode {
public:
    enum class UpdateMode { GameTime = 0, UnscaledTime = 1 };

    TimeMode() = default;
    explicit TimeMode(UpdateMode mode) : m_UpdateTime(mode) {}

    UpdateMode Mode() const { return m_UpdateTime; }
    void SetMode(UpdateMode mode) { m_UpdateTime = mode; }

    // The clock read through this mode; the character binds its scene's clock at creation.
    // Without a clock every reading is 0.
    void Bind(const engine::Clock* clock) { clock_ = clock; }
    const engine::Clock* BoundClock() const { return clock_; }

    // Frame delta of the chosen clock; inside a physics step, the step's delta.
    float DeltaTime() const;
    float Time() const;
    int FrameCount() const;

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    UpdateMode m_UpdateTime = UpdateMode::GameTime;
    const engine::Clock* clock_ = nullptr;
};

const engine::EnumDescription& DescribeEnum(TimeMode::UpdateMode);

}  // namespace characters
