#pragma once
// Runs a scene's timed routines and delayed calls. The scene resumes routines waiting for the
// next frame after the per-frame pass, then routines waiting for seconds and due delayed
// calls. A routine or delayed call whose owner is destroyed is dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Routine.h"

namespace engine {

class Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now; returns an empty handle if it ended in that step.
    RoutineHandle Start(const Object& owner, Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAllOwnedBy(const Object& owner);

    // Calls action once, delaySeconds of scaled game time from now.
    void Invoke(const Object& owner, std::function<void()> action, float delaySeconds);
    void CancelInvokes(const Object& owner);

    void ResumeNextFrame();
    void ResumeTimed();

    std::size_t RunningCount() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Routine::Handle coroutine;
        std::shared_ptr<LifeToken> owner;
        RoutineWait wait = RoutineWait::None;
        double wakeAt = 0.0;
        int suspendedFrame = 0;
        bool running = false;  // inside its own resumption
        bool stopRequested = false;
    };

    struct DelayedCall {
        std::shared_ptr<LifeToken> owner;
        std::function<void()> action;
        double dueAt = 0.0;
        int scheduledFrame = 0;
        bool done = false;
    };

    void ResumeEntry(std::size_t index);
    void AfterStep(std::size_t index);
    void DestroyEntry(Entry& entry);
    void Compact();
    bool Due(const Entry& entry, RoutineWait phase) const;

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<DelayedCall> delayedCalls_;
    std::uint64_t lastId_ = 0;
    int resuming_ = 0;
};

}  // namespace engine
