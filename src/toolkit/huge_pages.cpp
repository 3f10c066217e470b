#include "toolkit/huge_pages.h"

#include <atomic>
#include <cstdio>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace toolkit {

namespace {

std::atomic<bool> g_advised{true};

// The mode in force, e.g. "always [madvise] never"; empty where there is none.
std::string kernelSetting()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    std::FILE *f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f)
        return {};
    char modes[128] = {};
    const bool read = std::fgets(modes, sizeof modes, f) != nullptr;
    std::fclose(f);
    return read ? std::string(modes) : std::string();
#else
    return {};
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

bool hugePagesOfferedBy(std::string_view enabled)
{
    return enabled.find("[always]") != std::string_view::npos
        || enabled.find("[madvise]") != std::string_view::npos;
}

bool hugePagesOffered()
{
    static const bool offered = hugePagesOfferedBy(kernelSetting());
    return offered;
}

LargeArrayPlacement largeArrayPlacement(std::size_t bytes, bool offered)
{
    return offered && bytes >= kHugePage ? LargeArrayPlacement::HugePages : LargeArrayPlacement::Plain;
}

void setHugePagesAdvised(bool advised) { g_advised = advised; }

void *allocateLargeArray(std::size_t bytes)
{
    if (largeArrayPlacement(bytes, hugePagesOffered()) == LargeArrayPlacement::Plain)
        return ::operator new(bytes);
    // To the end of the last huge page, so that the array's end is named too.
    const std::size_t size = wholeHugePages(bytes);
    void *data = ::operator new(size, std::align_val_t(kHugePage));
    advise(data, size);
    return data;
}

void freeLargeArray(void *data, std::size_t bytes) noexcept
{
    // The unsized forms: every compiler declares them.
    if (largeArrayPlacement(bytes, hugePagesOffered()) == LargeArrayPlacement::Plain)
        ::operator delete(data);
    else
        ::operator delete(data, std::align_val_t(kHugePage));
}

} // namespace toolkit
