/*
 * Registers itself as a debug-draw sink for its whole lifetime and stores each distinct line once,
 * using a set of hashes to recognise repeats.
 */
#include "sim/DebugLineRecorder.h"

#include <cmath>

namespace sim {

namespace {

std::uint64_t Mix(std::uint64_t hash, float value) {
    // 1.0 and 1.004 both round to 100 and so hash alike, while 1.006 gives 101.
    const auto centimetres = static_cast<std::int64_t>(std::llround(double(value) * 100.0));
    hash ^=
        static_cast<std::uint64_t>(centimetres) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

std::uint64_t KeyOf(engine::Vector3 from, engine::Vector3 to, engine::Color color) {
    std::uint64_t hash = 0;
    // Alpha is left out, so lines that differ only in it count as equal.
    for (float value : {from.x, from.y, from.z, to.x, to.y, to.z, color.r, color.g, color.b}) {
        hash = Mix(hash, std::isfinite(value) ? value : 0.0f);
    }
    return hash;
}

}  // namespace

DebugLineRecorder::DebugLineRecorder() {
    engine::DebugDraw::AddSink(this);
}

DebugLineRecorder::~DebugLineRecorder() {
    engine::DebugDraw::RemoveSink(this);
}

void DebugLineRecorder::Line(engine::Vector3 from, engine::Vector3 to, engine::Color color) {
    const std::uint64_t key = KeyOf(from, to, color);
    // Tested before the limit, so a repeat of a kept line is not counted as dropped once the list
    // is full.
    if (seen_.contains(key)) {
        return;
    }
    if (lines_.size() >= kMaximumLines) {
        // Counted once a frame while drawn; only says that the map is incomplete.
        ++dropped_;
        return;
    }
    seen_.insert(key);
    lines_.push_back(DebugLine{from, to, color});
}

}  // namespace sim
