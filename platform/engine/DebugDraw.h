#pragma once
// Debug lines drawn by components for whoever watches (the simulator's map). Nothing is kept
// when nobody listens.

#include <vector>

#include "tovra/platform/engine/Maths.h"

namespace engine {

class DebugDrawSink {
public:
    virtual ~DebugDrawSink() = default;
    virtual void Line(Vector3 from, Vector3 to, Color color) = 0;
};

class DebugDraw {
public:
    static void Line(Vector3 from, Vector3 to, Color color);
    static void AddSink(DebugDrawSink* sink);
    static void RemoveSink(DebugDrawSink* sink);
};

}  // namespace engine
