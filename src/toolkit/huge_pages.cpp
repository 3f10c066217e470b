#include "toolkit/huge_pages.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace toolkit {

namespace {

std::atomic<bool> g_advised{true};

// The mode the file shows in brackets, e.g. "always [madvise] never".
bool offeredByKernel()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    std::FILE *f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f)
        return false;
    char modes[128] = {};
    const bool read = std::fgets(modes, sizeof modes, f) != nullptr;
    std::fclose(f);
    return read && (std::strstr(modes, "[always]") || std::strstr(modes, "[madvise]"));
#else
    return false;
#endif
}

std::size_t wholeHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Names a block that starts on a huge page and spans whole huge pages. A
// refusal changes nothing: the memory stays in small pages.
void advise(void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    (void)madvise(data, bytes, g_advised ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace

bool hugePagesOffered()
{
    static const bool offered = offeredByKernel();
    return offered;
}

void setHugePagesAdvised(bool advised) { g_advised = advised; }

void *allocateLargeArray(std::size_t bytes)
{
    if (bytes < kHugePage)
        return ::operator new(bytes);
    if (!hugePagesOffered())
        return ::operator new(bytes, std::align_val_t(kHugePage));
    // To the end of the last huge page, so that the array's end is named too.
    const std::size_t size = wholeHugePages(bytes);
    void *data = ::operator new(size, std::align_val_t(kHugePage));
    advise(data, size);
    return data;
}

void freeLargeArray(void *data, std::size_t bytes) noexcept
{
    // The unsized forms: every compiler declares them.
    if (bytes < kHugePage)
        ::operator delete(data);
    else
        ::operator delete(data, std::align_val_t(kHugePage));
}

} // namespace toolkit
