#pragma once
// Something that looks at the scene after every frame of a run (or a live session) and records
// what it sees in the event log: the scene watchers that the binding adds to a run.

namespace engine {
class Scene;
}

namespace sim {

class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    // Called once a frame, after the scene stepped and before the trace row is taken.
    virtual void AfterFrame(engine::Scene& scene) = 0;
};

}  // namespace sim
