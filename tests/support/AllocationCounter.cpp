/*
 * Replaces the program's global allocation operators so that a test can count the heap allocations
 * made on its own thread. Every form of new goes through one of two helpers, which add to a
 * per-thread total while counting is switched on, and every form of delete ends in free. A counter
 * object switches counting on for its lifetime and reports how far the total has moved since it
 * was built.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so allocations on other threads neither show up in a count nor race with it.
thread_local bool t_counting = false;
thread_local std::size_t t_allocations = 0;

void* CountedAllocate(std::size_t size) {
    if (t_counting) {
        ++t_allocations;
    }
    // malloc may return null for a size of zero, which would look like failure here, while
    // operator new must return a real pointer.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (t_counting) {
        ++t_allocations;
    }
    std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 128.
    // A size of zero stays zero and is raised to one alignment unit below.
    std::size_t rounded = (size + align - 1) / align * align;
    void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedAllocateAligned(size, alignment);
}
// The nothrow forms too (std::stable_sort's temporary buffer uses them): otherwise the
// library's own would allocate what our delete frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The helper reports failure by throwing, and an exception leaving a noexcept function would
    // end the program, so it is turned into null.
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
// free takes memory from both malloc and aligned_alloc, so the aligned forms need no release path
// of their own.
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
// The size is ignored, because free finds the block's extent by itself.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace testing_support {

// Saves the total rather than resetting it, so an enclosing counter keeps its own count.
AllocationCounter::AllocationCounter() : startCount_(t_allocations), wasCounting_(t_counting) {
    t_counting = true;
}

AllocationCounter::~AllocationCounter() {
    // Restores the earlier state instead of switching off: when an inner counter ends, the outer
    // one goes on counting.
    t_counting = wasCounting_;
}

std::size_t AllocationCounter::Count() const {
    // Includes allocations made under nested counters, and must be asked on the thread that built
    // the object, since the total is per thread.
    return t_allocations - startCount_;
}

}  // namespace testing_support
