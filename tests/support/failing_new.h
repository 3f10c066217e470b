#pragma once
// An operator new that fails at a chosen allocation, for the tests that make
// a command run out of memory at each of its allocations in turn. It is
// linked into bv_oom_tests alone: replacing operator new in the other test
// binaries would hide it from the sanitizers.

#include <cstddef>

namespace testsupport {

// While it lives, allocations through operator new on this thread are
// counted and the `failAt`-th (from 1) fails: it throws std::bad_alloc (a
// nothrow new gives nullptr). Only that one fails; those after it succeed,
// as memory freed while unwinding would let them.
//
// Where `endsRun` is given and reads true when that allocation comes, the
// program would end there rather than carry on (it is changing a section and
// no longer reports a failure, see Window1::handleMenuCommand): the
// allocation is counted as the end of the run and succeeds, and the test
// looks no further at what the command did.
class FailingAllocation {
public:
    explicit FailingAllocation(std::size_t failAt, const bool *endsRun = nullptr);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation &) = delete;
    FailingAllocation &operator=(const FailingAllocation &) = delete;

    // The `failAt`-th allocation came.
    bool reached() const;
    // It came while `endsRun` read true.
    bool endedRun() const;
    // Allocations counted so far.
    std::size_t count() const;
};

} // namespace testsupport
