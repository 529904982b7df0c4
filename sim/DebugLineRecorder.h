#pragma once
// Keeps the debug lines drawn through engine::DebugDraw during a run, for the map. Components
// draw the same lines every frame, so lines equal to the centimetre are kept once, and at most
// kMaximumLines are kept in all (Dropped() counts the rest).

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "tovra/platform/engine/DebugDraw.h"

namespace sim {

struct DebugLine {
    engine::Vector3 from{0, 0, 0};
    engine::Vector3 to{0, 0, 0};
    engine::Color color;
};

class DebugLineRecorder : public engine::DebugDrawSink {
public:
    static constexpr std::size_t kMaximumLines = 20000;

    DebugLineRecorder();
    ~DebugLineRecorder() override;
    DebugLineRecorder(const DebugLineRecorder&) = delete;
    DebugLineRecorder& operator=(const DebugLineRecorder&) = delete;

    void Line(engine::Vector3 from, engine::Vector3 to, engine::Color color) override;

    const std::vector<DebugLine>& Lines() const { return lines_; }
    std::size_t Dropped() const { return dropped_; }

private:
    std::vector<DebugLine> lines_;
    std::unordered_set<std::uint64_t> seen_;
    std::size_t dropped_ = 0;
};

}  // namespace sim
