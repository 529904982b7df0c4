/*
 * Rewrites one terminal line by printing a carriage return and no newline, throttled first by
 * frame count and then by the clock, until Finish blanks it.
 */
#include "sim/Progress.h"

#include <fmt/format.h>

namespace sim {

// A null stream turns the display off, so Update need not check out_. lastDraw_ starts at start_,
// so the first draw waits 100 ms.
Progress::Progress(std::FILE* out, bool enabled, double totalSeconds)
    : out_(out),
      enabled_(enabled && out != nullptr),
      totalSeconds_(totalSeconds),
      start_(Clock::now()),
      lastDraw_(start_) {}

void Progress::Update(double simulatedSeconds, long long frames) {
    // Reading the clock every frame costs more than the check; every 32nd frame is plenty.
    if (!enabled_ || (frames & 31) != 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now - lastDraw_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastDraw_ = now;
    const double wall = std::chrono::duration<double>(now - start_).count();
    fmt::print(out_, "\r  {:7.2f} / {:.2f} s simulated   {:8} frames   {:6.0f}x real time ",
               simulatedSeconds, totalSeconds_, frames, wall > 0 ? simulatedSeconds / wall : 0.0);
    std::fflush(out_);
    drawn_ = true;
}

void Progress::Finish() {
    // Without an earlier draw nothing is printed, so a second call does nothing.
    if (drawn_) {
        fmt::print(out_, "\r{:80}\r", "");
        std::fflush(out_);
        drawn_ = false;
    }
}

}  // namespace sim
