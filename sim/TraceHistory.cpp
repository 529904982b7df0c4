/*
 * Gathers distance, top speed and a thinned path as frames arrive. Totals are taken from each
 * frame, before thinning, so they do not depend on the stride. last_ keeps the newest frame,
 * whether or not it was stored.
 */
#include "sim/TraceHistory.h"

#include <cmath>

namespace sim {

// 50000 expected frames give a stride of 3, about 16667 points. The + 1 keeps it above zero for
// the modulo in Add.
TraceHistory::TraceHistory(std::size_t expectedFrames)
    : stride_(expectedFrames / kMaximumPoints + 1) {
    points_.reserve(std::min(expectedFrames, kMaximumPoints) + 64);
}

void TraceHistory::Add(float time, int frame, const TraceSample& sample, bool teleported) {
    HistoryPoint point;
    point.time = time;
    point.frame = frame;
    point.root = sample.rootPosition;
    point.feetHeight = sample.feetHeight;
    point.headHeight = sample.headPosition.y;
    point.teleported = teleported;

    if (frames_ > 0 && !teleported) {
        const double step = glm::length(glm::dvec3(point.root) - glm::dvec3(last_.root));
        if (std::isfinite(step)) {
            distance_ += step;
        }
    }
    if (!teleported) {
        const float speed = std::hypot(sample.rootVelocity.x, sample.rootVelocity.z);
        if (std::isfinite(speed) && speed > maximumSpeed_) {
            maximumSpeed_ = speed;
        }
    }

    const bool keep = frames_ % stride_ == 0 || teleported;
    // With stride 3 and a teleport in frame 5, frame 4 is stored here, then 5.
    if (teleported && !lastKept_ && frames_ > 0) {
        // The point just before the jump ends the path segment where it really ended.
        points_.push_back(last_);
    }
    if (keep) {
        points_.push_back(point);
    }
    lastKept_ = keep;
    last_ = point;
    ++frames_;
}

void TraceHistory::Finish() {
    if (!lastKept_ && frames_ > 0) {
        points_.push_back(last_);
        lastKept_ = true;
    }
}

}  // namespace sim
