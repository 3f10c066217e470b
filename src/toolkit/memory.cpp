#include "toolkit/memory.h"

#include <atomic>
#include <cstdint>
#include <memory>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace toolkit {

namespace {

std::atomic<bool> g_hinted{true};

std::size_t wholeLargePages(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

} // namespace

void setLargePagesHinted(bool hinted) { g_hinted = hinted; }

void preferLargePages(void *data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    if (!g_hinted)
        return;
    // Only whole large pages inside the block: the hint is given per page,
    // and the ends of the block may share their pages with other data.
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~std::uintptr_t(kLargePage - 1);
    if (data == nullptr || last <= first)
        return;
    // A refusal (no support for large pages) changes nothing: the memory
    // simply stays in small pages.
    (void)madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void *allocateLargePages(std::size_t bytes)
{
    const std::size_t size = wholeLargePages(bytes);
    void *data = ::operator new(size, std::align_val_t(kLargePage));
    preferLargePages(data, size);
    return data;
}

void freeLargePages(void *data, std::size_t bytes) noexcept
{
    (void)bytes; // the sized form is not declared by every compiler
    ::operator delete(data, std::align_val_t(kLargePage));
}

} // namespace toolkit
