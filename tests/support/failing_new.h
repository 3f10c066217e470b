#pragma once
// An allocator that fails at a chosen allocation, for the tests that make a
// command run out of memory at each of its allocations in turn. It replaces
// operator new, and malloc, calloc, realloc, aligned_alloc and
// posix_memalign too (Qt's text and lists allocate through malloc), in
// bv_oom_tests alone: in the other test binaries it would hide allocations
// from the sanitizers. Where a sanitizer is active only operator new is
// replaced, since the sanitizer's own malloc must stay in place.

#include <cstddef>

namespace testsupport {

// Whether allocations through malloc are counted too (false under a sanitizer).
bool failingMalloc();

// While it lives, allocations on this thread are counted and the
// `failAt`-th (from 1) fails: operator new throws std::bad_alloc, a nothrow
// new and malloc give nullptr. Only that one fails; those after it succeed,
// as memory freed while unwinding would let them.
//
// Where `endsRun` is given and says true when that allocation comes, the
// program would end there rather than carry on (a change of a section has
// begun, toolkit::changeBegun): the allocation is counted as the end of the
// run and succeeds, and the test looks no further at what the command did.
class FailingAllocation {
public:
    explicit FailingAllocation(std::size_t failAt, bool (*endsRun)() = nullptr);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation &) = delete;
    FailingAllocation &operator=(const FailingAllocation &) = delete;

    // The `failAt`-th allocation came.
    bool reached() const;
    // It came while `endsRun` said true.
    bool endedRun() const;
    // Allocations counted so far.
    std::size_t count() const;
};

} // namespace testsupport
