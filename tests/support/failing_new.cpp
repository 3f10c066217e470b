#include "support/failing_new.h"

#include <cstdlib>
#include <new>

namespace {

struct Arming {
    bool armed = false;
    std::size_t count = 0;
    std::size_t failAt = 0;
    const bool *endsRun = nullptr;
    bool reached = false;
    bool endedRun = false;
};

thread_local Arming arming;

// True when this allocation is to fail.
bool failsNow()
{
    Arming &a = arming;
    if (!a.armed || ++a.count != a.failAt)
        return false;
    a.reached = true;
    if (a.endsRun && *a.endsRun) {
        a.endedRun = true;
        return false;
    }
    return true;
}

void *allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void *newOrThrow(std::size_t size, std::size_t alignment)
{
    if (failsNow())
        throw std::bad_alloc();
    if (void *p = allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

void *newOrNull(std::size_t size, std::size_t alignment) noexcept
{
    return failsNow() ? nullptr : allocate(size, alignment);
}

} // namespace

namespace testsupport {

FailingAllocation::FailingAllocation(std::size_t failAt, const bool *endsRun)
{
    arming = Arming{true, 0, failAt, endsRun, false, false};
}

FailingAllocation::~FailingAllocation() { arming.armed = false; }

bool FailingAllocation::reached() const { return arming.reached; }

bool FailingAllocation::endedRun() const { return arming.endedRun; }

std::size_t FailingAllocation::count() const { return arming.count; }

} // namespace testsupport

// clang-format off
void *operator new(std::size_t size) { return newOrThrow(size, 0); }
void *operator new[](std::size_t size) { return newOrThrow(size, 0); }
void *operator new(std::size_t size, std::align_val_t al) { return newOrThrow(size, std::size_t(al)); }
void *operator new[](std::size_t size, std::align_val_t al) { return newOrThrow(size, std::size_t(al)); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return newOrNull(size, 0); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return newOrNull(size, 0); }
void *operator new(std::size_t size, std::align_val_t al, const std::nothrow_t &) noexcept { return newOrNull(size, std::size_t(al)); }
void *operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t &) noexcept { return newOrNull(size, std::size_t(al)); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
// clang-format on
