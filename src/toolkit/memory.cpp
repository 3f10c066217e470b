#include "toolkit/memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace toolkit {

void preferLargePages(void *data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    // Only whole 2 MB pages inside the block: the hint is given per page, and
    // the ends of the block may share their pages with other data.
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kLarge - 1);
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

} // namespace toolkit
