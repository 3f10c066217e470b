#include "support/failing_new.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <execinfo.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define BV_SANITIZED 1
#endif
#endif
#if !defined(BV_SANITIZED) && defined(__GLIBC__)
#define BV_FAILING_MALLOC 1
#endif

// Every function of the allocator lies in a section of its own, so that a
// crash's stack can be read past it (inFailingAllocator): the linker marks
// the section's bounds.
#define BV_ALLOCATOR_CODE [[gnu::section("bv_failing_allocator")]]
extern "C" const char __start_bv_failing_allocator[];
extern "C" const char __stop_bv_failing_allocator[];

#ifdef BV_FAILING_MALLOC
// glibc's own allocator, under the names it keeps for those who replace malloc.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *p);
}
#endif

namespace {

struct Arming {
    bool armed = false;
    std::size_t count = 0;
    std::size_t failAt = 0;
    bool (*insideChange)() = nullptr;
    bool reached = false;
    bool failedInsideChange = false;
    bool throwingRequest = false;
    bool thrownSinceFailure = false;
    int depth = 0;
    void *stack[64];
};

// Plain data, so that reading it from malloc allocates nothing.
thread_local Arming arming;

// True when this allocation is to fail; `throws` tells how it fails.
BV_ALLOCATOR_CODE bool failsNow(bool throws)
{
    Arming &a = arming;
    if (!a.armed || ++a.count != a.failAt)
        return false;
    a.reached = true;
    a.failedInsideChange = a.insideChange && a.insideChange();
    a.throwingRequest = throws;
    a.depth = backtrace(a.stack, 64);
    return true;
}

#ifdef BV_FAILING_MALLOC
BV_ALLOCATOR_CODE void *rawAllocate(std::size_t size) { return __libc_malloc(size); }
BV_ALLOCATOR_CODE void *rawAligned(std::size_t alignment, std::size_t size)
{
    return __libc_memalign(alignment, size);
}
BV_ALLOCATOR_CODE void rawFree(void *p) { __libc_free(p); }

// As the compiler declares it: the thrown object, its std::type_info, its destructor.
using Throw = void (*)(void *, void *, void (*)(void *));

// The C++ runtime's throw, which __cxa_throw below hands each exception on
// to; found before the allocations are counted, as finding it allocates.
Throw findThrow()
{
    static const auto found = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!found)
        std::abort();
    return found;
}

// The event loop of GLib (Qt's where it is there) ends the program when
// malloc fails; Qt's own loop lets the failure reach the command.
const bool noGlib = [] { return setenv("QT_NO_GLIB", "1", 0) == 0; }();
#else
BV_ALLOCATOR_CODE void *rawAllocate(std::size_t size) { return std::malloc(size); }
BV_ALLOCATOR_CODE void *rawAligned(std::size_t alignment, std::size_t size)
{
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
BV_ALLOCATOR_CODE void rawFree(void *p) { std::free(p); }
#endif

BV_ALLOCATOR_CODE void *allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return rawAllocate(size);
    return rawAligned(alignment, size);
}

BV_ALLOCATOR_CODE void *newOrThrow(std::size_t size, std::size_t alignment)
{
    if (failsNow(true))
        throw std::bad_alloc();
    if (void *p = allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

BV_ALLOCATOR_CODE void *newOrNull(std::size_t size, std::size_t alignment) noexcept
{
    return failsNow(false) ? nullptr : allocate(size, alignment);
}

} // namespace

namespace testsupport {

bool failingMalloc()
{
#ifdef BV_FAILING_MALLOC
    return true;
#else
    return false;
#endif
}

FailingAllocation::FailingAllocation(std::size_t failAt, bool (*insideChange)())
{
    // The unwinder is loaded now, before the allocations are counted, as
    // loading it allocates.
    void *first[1];
    backtrace(first, 1);
#ifdef BV_FAILING_MALLOC
    findThrow();
#endif
    Arming &a = arming;
    a = Arming{};
    a.armed = true;
    a.failAt = failAt;
    a.insideChange = insideChange;
}

FailingAllocation::~FailingAllocation() { arming.armed = false; }

bool FailingAllocation::reached() const { return arming.reached; }

bool FailingAllocation::failedInsideChange() const { return arming.failedInsideChange; }

bool FailingAllocation::thrownSinceFailure() const { return lastFailedAllocation().thrown; }

std::size_t FailingAllocation::count() const { return arming.count; }

FailedAllocation lastFailedAllocation()
{
    const Arming &a = arming;
#ifdef BV_FAILING_MALLOC
    return {a.stack, a.depth, a.thrownSinceFailure};
#else
    return {a.stack, a.depth, a.reached && a.throwingRequest};
#endif
}

bool inFailingAllocator(const void *code)
{
    const auto at = reinterpret_cast<std::uintptr_t>(code);
    return at >= reinterpret_cast<std::uintptr_t>(__start_bv_failing_allocator)
        && at < reinterpret_cast<std::uintptr_t>(__stop_bv_failing_allocator);
}

} // namespace testsupport

#ifdef BV_FAILING_MALLOC
extern "C" {

BV_ALLOCATOR_CODE void *malloc(std::size_t size) noexcept
{
    if (failsNow(false)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

BV_ALLOCATOR_CODE void *calloc(std::size_t count, std::size_t size) noexcept
{
    if (failsNow(false)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

BV_ALLOCATOR_CODE void *realloc(void *p, std::size_t size) noexcept
{
    // Giving a block back (size 0) is no allocation.
    if ((size != 0 || !p) && failsNow(false)) {
        errno = ENOMEM;
        return nullptr; // the block stays as it was
    }
    return __libc_realloc(p, size);
}

BV_ALLOCATOR_CODE void free(void *p) noexcept { __libc_free(p); }

BV_ALLOCATOR_CODE void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    if (failsNow(false)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

BV_ALLOCATOR_CODE int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    if (failsNow(false))
        return ENOMEM;
    void *p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

BV_ALLOCATOR_CODE void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    if (failsNow(false)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

// Every exception of the process is thrown through here, the program's own
// and those of Qt's libraries: the test is to know whether the failure was
// thrown on, and was then caught inside a change.
BV_ALLOCATOR_CODE [[noreturn]] void __cxa_throw(void *thrown, void *type, void (*destroy)(void *))
{
    Arming &a = arming;
    a.thrownSinceFailure = a.thrownSinceFailure || a.reached;
    findThrow()(thrown, type, destroy);
    std::abort(); // the runtime's throw does not come back
}

} // extern "C"
#endif

// clang-format off
BV_ALLOCATOR_CODE void *operator new(std::size_t size) { return newOrThrow(size, 0); }
BV_ALLOCATOR_CODE void *operator new[](std::size_t size) { return newOrThrow(size, 0); }
BV_ALLOCATOR_CODE void *operator new(std::size_t size, std::align_val_t al) { return newOrThrow(size, std::size_t(al)); }
BV_ALLOCATOR_CODE void *operator new[](std::size_t size, std::align_val_t al) { return newOrThrow(size, std::size_t(al)); }
BV_ALLOCATOR_CODE void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return newOrNull(size, 0); }
BV_ALLOCATOR_CODE void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return newOrNull(size, 0); }
BV_ALLOCATOR_CODE void *operator new(std::size_t size, std::align_val_t al, const std::nothrow_t &) noexcept { return newOrNull(size, std::size_t(al)); }
BV_ALLOCATOR_CODE void *operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t &) noexcept { return newOrNull(size, std::size_t(al)); }
BV_ALLOCATOR_CODE void operator delete(void *p) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete[](void *p) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete(void *p, std::size_t) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete[](void *p, std::size_t) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete(void *p, std::align_val_t) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete[](void *p, std::align_val_t) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete(void *p, std::size_t, std::align_val_t) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete(void *p, const std::nothrow_t &) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete[](void *p, const std::nothrow_t &) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { rawFree(p); }
BV_ALLOCATOR_CODE void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { rawFree(p); }
// clang-format on
