#pragma once
// The one-line progress display of a run on a terminal: simulated time, frames and speed-up,
// redrawn in place a few times a second. Shows nothing when not enabled (not a terminal, or
// --quiet).

#include <chrono>
#include <cstdio>

namespace sim {

class Progress {
public:
    Progress(std::FILE* out, bool enabled, double totalSeconds);

    // Cheap to call every frame; redraws at most ten times a second.
    void Update(double simulatedSeconds, long long frames);
    // Clears the line.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    std::FILE* out_;
    bool enabled_;
    double totalSeconds_;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
    bool drawn_ = false;
};

}  // namespace sim
