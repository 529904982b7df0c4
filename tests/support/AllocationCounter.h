#pragma once
// Counts heap allocations made on this thread while a counter lives, for tests that demand
// that a steady-state frame or step allocates nothing. Linking the test support library
// replaces the global operator new with a counting one.

#include <cstddef>

namespace testing_support {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

private:
    std::size_t startCount_;
    bool wasCounting_;
};

}  // namespace testing_support
