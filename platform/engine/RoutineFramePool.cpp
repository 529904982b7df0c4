#include "tovra/platform/engine/RoutineFramePool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TOVRA_POOL_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVRA_POOL_FRAMES 0
#endif
#endif
#ifndef TOVRA_POOL_FRAMES
#define TOVRA_POOL_FRAMES 1
#endif

namespace engine {

namespace {

// Frames are kept in classes of 64 bytes up to 4 KiB; larger ones come from the heap each time.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64;

struct FreeFrame {
    FreeFrame* next;
};

class FreeLists {
public:
    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists() {
        for (std::size_t index = 0; index < kClassCount; ++index) {
            while (FreeFrame* frame = heads_[index]) {
                heads_[index] = frame->next;
                ::operator delete(frame, (index + 1) * kClassBytes);
            }
        }
    }

    static std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

    void* Take(std::size_t size) {
        std::size_t index = ClassOf(size) - 1;
        if (FreeFrame* frame = heads_[index]) {
            heads_[index] = frame->next;
            return frame;
        }
        return ::operator new((index + 1) * kClassBytes);
    }

    void Keep(void* memory, std::size_t size) {
        std::size_t index = ClassOf(size) - 1;
        heads_[index] = new (memory) FreeFrame{heads_[index]};
    }

private:
    std::array<FreeFrame*, kClassCount> heads_{};
};

FreeLists& ThisThread() {
    thread_local FreeLists lists;
    return lists;
}

// The address sanitizer finds a frame used after its routine ended only while frames are not
// reused; its builds take every frame from the heap.
bool Pooled(std::size_t size) {
    return TOVRA_POOL_FRAMES != 0 && size > 0 && FreeLists::ClassOf(size) <= kClassCount;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    return Pooled(size) ? ThisThread().Take(size) : ::operator new(size);
}

void RoutineFramePool::Release(void* frame, std::size_t size) {
    if (frame == nullptr) {
        return;
    }
    if (Pooled(size)) {
        ThisThread().Keep(frame, size);
    } else {
        ::operator delete(frame, size);
    }
}

}  // namespace engine
