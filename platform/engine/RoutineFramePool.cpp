#include "tovra/platform/engine/RoutineFramePool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TOVRA_CHECK_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVRA_CHECK_FRAMES 1
#endif
#endif

#if TOVRA_CHECK_FRAMES
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Frames are kept in classes of 64 bytes up to 4 KiB; larger ones come from the heap each time.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64;

struct FreeFrame {
    FreeFrame* next;
};

// A kept frame is poisoned but for its link, so that the address sanitizer still reports a
// routine's frame used after the routine ended.
void Poison([[maybe_unused]] void* frame, [[maybe_unused]] std::size_t size) {
#if TOVRA_CHECK_FRAMES
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(frame) + sizeof(FreeFrame),
                              size - sizeof(FreeFrame));
#endif
}

void Unpoison([[maybe_unused]] void* frame, [[maybe_unused]] std::size_t size) {
#if TOVRA_CHECK_FRAMES
    ASAN_UNPOISON_MEMORY_REGION(frame, size);
#endif
}

class FreeLists {
public:
    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists() {
        for (std::size_t index = 0; index < kClassCount; ++index) {
            while (FreeFrame* frame = heads_[index]) {
                heads_[index] = frame->next;
                Unpoison(frame, (index + 1) * kClassBytes);
                ::operator delete(frame);
            }
        }
    }

    static std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

    void* Take(std::size_t size) {
        std::size_t index = ClassOf(size) - 1;
        if (FreeFrame* frame = heads_[index]) {
            heads_[index] = frame->next;
            Unpoison(frame, (index + 1) * kClassBytes);
            return frame;
        }
        return ::operator new((index + 1) * kClassBytes);
    }

    void Keep(void* memory, std::size_t size) {
        std::size_t index = ClassOf(size) - 1;
        heads_[index] = new (memory) FreeFrame{heads_[index]};
        Poison(memory, (index + 1) * kClassBytes);
    }

private:
    std::array<FreeFrame*, kClassCount> heads_{};
};

FreeLists& ThisThread() {
    thread_local FreeLists lists;
    return lists;
}

bool Pooled(std::size_t size) {
    return size > 0 && FreeLists::ClassOf(size) <= kClassCount;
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
        // The unsized form: clang leaves sized deallocation off unless asked, and the size
        // only spares the allocator a lookup.
        ::operator delete(frame);
    }
}

}  // namespace engine
