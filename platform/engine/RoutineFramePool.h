#pragma once
// Where the frames of routines (their coroutine state) live. A routine is made whenever a
// script runs or an effect starts, often many times a minute; freed frames are kept by size and
// handed out again, so that each shape of routine allocates only the first time it runs. Each
// thread keeps its own frames; they go back to the heap when the thread ends.

#include <cstddef>

namespace engine {

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* frame, std::size_t size);
};

}  // namespace engine
