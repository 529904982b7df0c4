/*
 * Keeps started coroutines in a list, resumes each when its wait is over, and runs delayed calls
 * beside them. A step leaves its wait in the promise; AfterStep copies that into the entry with
 * the frame and wake time, and Due reads it in later passes. A step may itself start or stop
 * routines, so entries are emptied rather than erased while one runs, and Compact removes them
 * afterwards.
 */
#include "tovra/platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "tovra/platform/engine/Clock.h"

namespace engine {

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {
    entries_.reserve(64);
    delayedCalls_.reserve(16);
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : entries_) {
        if (entry.coroutine) {
            entry.coroutine.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(const Object& owner, Routine routine) {
    Entry entry;
    // Ids begin at 1, because 0 marks an empty handle.
    entry.id = ++lastId_;
    entry.coroutine = routine.Release();
    entry.owner = owner.Life();
    entries_.push_back(std::move(entry));
    // Read before the first step, which may start other routines and so put another entry at the
    // back.
    std::uint64_t id = entries_.back().id;
    ResumeEntry(entries_.size() - 1);
    return IsRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& entry : entries_) {
        if (entry.id == handle.id && entry.coroutine) {
            DestroyEntry(entry);
        }
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) {
        return false;
    }
    for (const Entry& entry : entries_) {
        if (entry.id == handle.id) {
            // A routine told to stop from inside its own step already counts as ended, though its
            // frame lives until the step returns.
            return entry.coroutine && !entry.stopRequested;
        }
    }
    return false;
}

void RoutineScheduler::StopAllOwnedBy(const Object& owner) {
    const LifeToken* token = owner.Life().get();
    for (Entry& entry : entries_) {
        if (entry.owner.get() == token && entry.coroutine) {
            DestroyEntry(entry);
        }
    }
    CancelInvokes(owner);
    Compact();
}

void RoutineScheduler::Invoke(const Object& owner, std::function<void()> action,
                              float delaySeconds) {
    delayedCalls_.push_back(DelayedCall{owner.Life(), std::move(action),
                                        clock_.PreciseTime() + delaySeconds, clock_.FrameCount(),
                                        false});
}

void RoutineScheduler::CancelInvokes(const Object& owner) {
    const LifeToken* token = owner.Life().get();
    for (DelayedCall& call : delayedCalls_) {
        if (call.owner.get() == token) {
            // Only marked here, since ResumeTimed may be walking the list; it erases marked calls
            // at its end.
            call.done = true;
        }
    }
}

bool RoutineScheduler::Due(const Entry& entry, RoutineWait phase) const {
    // The frame test allows one resumption per frame: a routine that waits 0 seconds in frame 10
    // has reached its wake time at once, yet is not due before frame 11.
    if (!entry.coroutine || entry.running || entry.wait != phase ||
        entry.suspendedFrame >= clock_.FrameCount()) {
        return false;
    }
    switch (phase) {
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::Seconds:
            return clock_.PreciseTime() >= entry.wakeAt;
        case RoutineWait::RealSeconds:
            return clock_.PreciseUnscaledTime() >= entry.wakeAt;
        case RoutineWait::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeNextFrame() {
    // Routines started during the pass land beyond this count; their first step has already run in
    // Start.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Due(entries_[i], RoutineWait::NextFrame)) {
            ResumeEntry(i);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeTimed() {
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Due(entries_[i], RoutineWait::Seconds) || Due(entries_[i], RoutineWait::RealSeconds)) {
            ResumeEntry(i);
        }
    }
    std::size_t callCount = delayedCalls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        DelayedCall& call = delayedCalls_[i];
        // A call scheduled in this frame waits for a later one, even with no delay, so an action
        // that schedules itself again cannot run twice in a frame.
        if (call.done || call.scheduledFrame >= clock_.FrameCount() ||
            clock_.PreciseTime() < call.dueAt) {
            continue;
        }
        call.done = true;
        if (call.owner->object != nullptr) {
            // Moved to a local because growth of the list would otherwise free the action while it
            // runs.
            std::function<void()> action = std::move(call.action);
            action();  // may schedule more calls; `call` may dangle from here on
        }
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& call) {
        return call.done || call.owner->object == nullptr;
    });
    Compact();
}

void RoutineScheduler::ResumeEntry(std::size_t index) {
    Entry& entry = entries_[index];
    if (entry.owner->object == nullptr) {
        DestroyEntry(entry);
        return;
    }
    entry.running = true;
    entry.wait = RoutineWait::None;
    // Copied out, since a routine started by this step can make the list grow and leave `entry`
    // dangling. The index stays good, as Compact does nothing during a step.
    Routine::Handle coroutine = entry.coroutine;
    // A count, not a flag: a step that starts a routine resumes that one inside itself.
    ++resuming_;
    coroutine.resume();
    --resuming_;
    AfterStep(index);
}

void RoutineScheduler::AfterStep(std::size_t index) {
    // The routine may have started others, so the list may have moved.
    Entry& entry = entries_[index];
    entry.running = false;
    // A finished coroutine stays suspended at its end and still holds its frame, so it must be
    // destroyed here.
    if (entry.stopRequested || entry.coroutine.done() || entry.owner->object == nullptr) {
        DestroyEntry(entry);
        return;
    }
    Routine::promise_type& promise = entry.coroutine.promise();
    entry.wait = promise.wait;
    entry.suspendedFrame = clock_.FrameCount();
    if (promise.wait == RoutineWait::Seconds) {
        // Counted from now, not from the last wake time: a routine due at 2.5 but resumed at 2.52
        // that waits 0.5 again is due at 3.02.
        entry.wakeAt = clock_.PreciseTime() + promise.seconds;
    } else if (promise.wait == RoutineWait::RealSeconds) {
        entry.wakeAt = clock_.PreciseUnscaledTime() + promise.seconds;
    }
}

void RoutineScheduler::DestroyEntry(Entry& entry) {
    if (entry.running) {
        // Stopped from inside its own step: destroyed once that step returns.
        entry.stopRequested = true;
        return;
    }
    if (entry.coroutine) {
        // The entry is emptied before the frame goes, so destructors of the routine's locals that
        // call back in find it already ended.
        Routine::Handle coroutine = entry.coroutine;
        entry.coroutine = nullptr;
        coroutine.destroy();
    }
}

void RoutineScheduler::Compact() {
    if (resuming_ > 0) {
        return;
    }
    std::erase_if(entries_, [](const Entry& entry) { return !entry.coroutine; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& entry) { return entry.coroutine && !entry.stopRequested; }));
}

}  // namespace engine
