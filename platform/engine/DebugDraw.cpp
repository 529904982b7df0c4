/*
 * Forwards each debug line at once to the registered sinks, in the order they were added.
 */
#include "tovra/platform/engine/DebugDraw.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<DebugDrawSink*>& Sinks() {
    static std::vector<DebugDrawSink*> sinks;
    return sinks;
}
}  // namespace

void DebugDraw::Line(Vector3 from, Vector3 to, Color color) {
    for (DebugDrawSink* sink : Sinks()) {
        sink->Line(from, to, color);
    }
}

void DebugDraw::AddSink(DebugDrawSink* sink) {
    Sinks().push_back(sink);
}

void DebugDraw::RemoveSink(DebugDrawSink* sink) {
    // Erases every entry equal to this pointer, so a sink added twice goes entirely.
    std::erase(Sinks(), sink);
}

}  // namespace engine
