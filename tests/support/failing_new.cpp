#include "support/failing_new.h"

#include <cerrno>
#include <cstdlib>
#include <new>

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
    bool (*endsRun)() = nullptr;
    bool reached = false;
    bool endedRun = false;
};

// Plain data, so that reading it from malloc allocates nothing.
thread_local Arming arming;

// True when this allocation is to fail.
bool failsNow()
{
    Arming &a = arming;
    if (!a.armed || ++a.count != a.failAt)
        return false;
    a.reached = true;
    if (a.endsRun && a.endsRun()) {
        a.endedRun = true;
        return false;
    }
    return true;
}

#ifdef BV_FAILING_MALLOC
void *rawAllocate(std::size_t size) { return __libc_malloc(size); }
void *rawAligned(std::size_t alignment, std::size_t size) { return __libc_memalign(alignment, size); }
void rawFree(void *p) { __libc_free(p); }

// The event loop of GLib (Qt's where it is there) ends the program when
// malloc fails; Qt's own loop lets the failure reach the command.
const bool noGlib = [] { return setenv("QT_NO_GLIB", "1", 0) == 0; }();
#else
void *rawAllocate(std::size_t size) { return std::malloc(size); }
void *rawAligned(std::size_t alignment, std::size_t size)
{
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void rawFree(void *p) { std::free(p); }
#endif

void *allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return rawAllocate(size);
    return rawAligned(alignment, size);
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

bool failingMalloc()
{
#ifdef BV_FAILING_MALLOC
    return true;
#else
    return false;
#endif
}

FailingAllocation::FailingAllocation(std::size_t failAt, bool (*endsRun)())
{
    arming = Arming{true, 0, failAt, endsRun, false, false};
}

FailingAllocation::~FailingAllocation() { arming.armed = false; }

bool FailingAllocation::reached() const { return arming.reached; }

bool FailingAllocation::endedRun() const { return arming.endedRun; }

std::size_t FailingAllocation::count() const { return arming.count; }

} // namespace testsupport

#ifdef BV_FAILING_MALLOC
extern "C" {

void *malloc(std::size_t size) noexcept
{
    if (failsNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    if (failsNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

void *realloc(void *p, std::size_t size) noexcept
{
    // Giving a block back (size 0) is no allocation.
    if ((size != 0 || !p) && failsNow()) {
        errno = ENOMEM;
        return nullptr; // the block stays as it was
    }
    return __libc_realloc(p, size);
}

void free(void *p) noexcept { __libc_free(p); }

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    if (failsNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    if (failsNow())
        return ENOMEM;
    void *p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    if (failsNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

} // extern "C"
#endif

// clang-format off
void *operator new(std::size_t size) { return newOrThrow(size, 0); }
void *operator new[](std::size_t size) { return newOrThrow(size, 0); }
void *operator new(std::size_t size, std::align_val_t al) { return newOrThrow(size, std::size_t(al)); }
void *operator new[](std::size_t size, std::align_val_t al) { return newOrThrow(size, std::size_t(al)); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return newOrNull(size, 0); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return newOrNull(size, 0); }
void *operator new(std::size_t size, std::align_val_t al, const std::nothrow_t &) noexcept { return newOrNull(size, std::size_t(al)); }
void *operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t &) noexcept { return newOrNull(size, std::size_t(al)); }
void operator delete(void *p) noexcept { rawFree(p); }
void operator delete[](void *p) noexcept { rawFree(p); }
void operator delete(void *p, std::size_t) noexcept { rawFree(p); }
void operator delete[](void *p, std::size_t) noexcept { rawFree(p); }
void operator delete(void *p, std::align_val_t) noexcept { rawFree(p); }
void operator delete[](void *p, std::align_val_t) noexcept { rawFree(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { rawFree(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { rawFree(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { rawFree(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { rawFree(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { rawFree(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { rawFree(p); }
// clang-format on
