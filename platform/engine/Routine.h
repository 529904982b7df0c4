#pragma once
// Timed routines on C++20 coroutines. A routine is a function returning Routine that waits with
//     co_await engine::NextFrame{};          // resumes after the next frame's per-frame pass
//     co_await engine::WaitSeconds{1.0f};    // scaled game time
//     co_await engine::WaitRealSeconds{1.0f};// unscaled time
// It is started through a component (Component::StartRoutine), whose first step runs at once
// inside that call; stopping it destroys it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "tovra/platform/engine/RoutineFramePool.h"

namespace engine {

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};

enum class RoutineWait { None, NextFrame, Seconds, RealSeconds };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double seconds = 0.0;

        // Frames come from the routine frame pool: a routine started again reuses one.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) {
            RoutineFramePool::Release(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(NextFrame) {
            wait = RoutineWait::NextFrame;
            return {};
        }
        std::suspend_always await_transform(WaitSeconds request) {
            wait = RoutineWait::Seconds;
            seconds = request.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitRealSeconds request) {
            wait = RoutineWait::RealSeconds;
            seconds = request.seconds;
            return {};
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }

    Handle handle_;
};

// Names a started routine; reads false once the routine has ended or been stopped (ask the
// scheduler) and after Reset().
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    void Reset() { id = 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
