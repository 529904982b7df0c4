#pragma once
// What the summary and the pictures need from the trace, gathered frame by frame: distance
// travelled (teleport jumps not counted), top horizontal speed, final position, and a thinned
// copy of the path and height profile (at most about kMaximumPoints points however long the
// run, always keeping the frames around a teleport so the path breaks there).

#include <cstddef>
#include <vector>

#include "sim/TraceSource.h"

namespace sim {

struct HistoryPoint {
    float time = 0;
    int frame = 0;
    engine::Vector3 root{0, 0, 0};
    float feetHeight = 0;
    float headHeight = 0;
    // The player teleported during this frame: the path does not join it to the point before.
    bool teleported = false;
};

class TraceHistory {
public:
    static constexpr std::size_t kMaximumPoints = 20000;

    explicit TraceHistory(std::size_t expectedFrames);

    void Add(float time, int frame, const TraceSample& sample, bool teleported);
    // Keeps the last frame too; call once after the last Add.
    void Finish();

    const std::vector<HistoryPoint>& Points() const { return points_; }
    double DistanceMetres() const { return distance_; }
    float MaximumHorizontalSpeed() const { return maximumSpeed_; }
    engine::Vector3 FinalPosition() const { return last_.root; }
    std::size_t Frames() const { return frames_; }

private:
    std::size_t stride_;
    std::vector<HistoryPoint> points_;
    HistoryPoint last_;
    bool lastKept_ = true;
    std::size_t frames_ = 0;
    double distance_ = 0;
    float maximumSpeed_ = 0;
};

}  // namespace sim
