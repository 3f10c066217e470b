#pragma once
// An allocator that fails at a chosen allocation, for the tests that make a
// command run out of memory at each of its allocations in turn. It replaces
// operator new, and malloc, calloc, realloc, aligned_alloc and
// posix_memalign too (Qt's text and lists allocate through malloc), in
// bv_oom_tests alone: in the other test binaries it would hide allocations
// from the sanitizers. Where a sanitizer is active only operator new is
// replaced, since the sanitizer's own malloc must stay in place. Without
// one, it also sees every exception thrown (__cxa_throw), to tell a failure
// thrown on from one given as a nullptr.

#include <cstddef>

namespace testsupport {

// Whether allocations through malloc are counted too (false under a sanitizer).
bool failingMalloc();

// While it lives, allocations on this thread are counted and the
// `failAt`-th (from 1) fails: operator new throws std::bad_alloc, a nothrow
// new and malloc give nullptr. Only that one fails; those after it succeed,
// as memory freed while unwinding would let them.
//
// Where `insideChange` is given, it is asked when that allocation comes
// whether a change of a section has begun (toolkit::changeBegun): the
// allocation fails there all the same, and the program is to end over it
// (toolkit::ChangeBegun), which the test then expects of the run.
class FailingAllocation {
public:
    explicit FailingAllocation(std::size_t failAt, bool (*insideChange)() = nullptr);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation &) = delete;
    FailingAllocation &operator=(const FailingAllocation &) = delete;

    // The `failAt`-th allocation came.
    bool reached() const;
    // It came while `insideChange` said true.
    bool failedInsideChange() const;
    // An exception was thrown on this thread since it failed: operator new's
    // std::bad_alloc, or Qt's when it met the nullptr of malloc. Where no
    // throw can be seen (under a sanitizer), whether the request was one
    // that throws.
    bool thrownSinceFailure() const;
    // Allocations counted so far.
    std::size_t count() const;
};

// The last allocation that failed on this thread: where it was asked for
// (its stack's return addresses, innermost first; none before one came) and
// whether the failure was thrown on (FailingAllocation::thrownSinceFailure).
// Read without allocating, so that a crash's handler can write it.
struct FailedAllocation {
    void *const *frames;
    int count;
    bool thrown;
};
FailedAllocation lastFailedAllocation();

// Whether `code` (an address in a stack) lies in this allocator's own
// functions, which a crash's stack shows above whoever asked for the memory.
bool inFailingAllocator(const void *code);

} // namespace testsupport
