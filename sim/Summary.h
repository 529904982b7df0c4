#pragma once
// The figures of a run: summary.json (keys in a fixed order) and the table printed at the end.

#include <cstdint>
#include <string>

#include "tovra/platform/engine/Maths.h"

namespace sim {

class EventLog;
class TraceHistory;

struct Summary {
    std::int64_t frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    // The part of wallSeconds spent in the frames themselves: stepping, sampling, the trace.
    double frameWallSeconds = 0;
    double distanceMetres = 0;
    float maxHorizontalSpeed = 0;
    std::int64_t jumps = 0;
    std::int64_t landings = 0;
    std::int64_t teleports = 0;
    std::int64_t focusEvents = 0;
    std::int64_t interactEvents = 0;
    std::int64_t hapticImpulses = 0;
    std::int64_t logWarnings = 0;
    std::int64_t logErrors = 0;
    engine::Vector3 finalPosition{0, 0, 0};
    std::string traceSha256;

    // Counts from the event log, distance, speed and position from the history.
    static Summary From(const TraceHistory& history, const EventLog& events);

    std::string Json() const;
    // A few aligned lines for the terminal.
    std::string Table() const;
    // Simulated seconds per wall second; 0 when no wall time was measured.
    double SpeedUp() const { return wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0; }
};

}  // namespace sim
