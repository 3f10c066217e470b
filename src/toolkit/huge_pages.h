#pragma once
// Memory for the large arrays of a section: transparent huge pages where
// Linux offers them.
//
// The first write to a page the system has just handed the process costs a
// page fault, and on a virtual machine such a fault can cost 11-15 µs per
// 4 KiB page (the host maps the page as well): a read of a million intervals
// then spends more time having its 350 MB of records mapped than reading
// them. Memory that madvise(MADV_HUGEPAGE) names is backed with 2 MiB pages
// when the kernel's transparent huge pages are "always" or "madvise"
// (/sys/kernel/mm/transparent_hugepage/enabled): one fault per 2 MiB in
// place of 512. Arrays of 2 MiB and more are therefore placed on whole huge
// pages and named so; smaller ones come from the usual allocator, and so does
// every array where the kernel offers no huge pages ("never", no such file,
// or off Linux): there a 2 MiB alignment would only waste room. The advice
// never changes what the memory holds.
//
// Where the kernel's defrag setting (/sys/kernel/mm/transparent_hugepage/defrag)
// is "madvise", a fault in an advised region that finds no free huge page
// may stop to compact memory (direct compaction) before it gives one, a
// stall that unadvised memory never meets. On such a machine (8 virtual
// cores shared with other work, load 2-17, 19 of its 24 GB free)
// bench_huge_pages met no such stall: the kernel's compact_stall and
// thp_fault_fallback counters stayed 0 over every run. It measured a first
// write of 250-350 µs per fresh 2 MiB page against 1.8-2.6 ms for the same
// memory in 4 KiB pages (3.6-5 µs each), and a cold read of a million
// intervals in 0.79-0.94 of its CPU time without the advice (medians of 11
// rounds, run after run): the read's own CPU time varied by half from round
// to round (1.2-2.7 s), even at load 2, and the rounds that ran undisturbed
// saved about a tenth, less than its 90,000 fresh small pages cost at
// 3.6-5 µs each would promise.
//
// bench/bench_huge_pages.cpp measures it alone, with and without, in one run.

#include <cstddef>
#include <new>
#include <string_view>
#include <vector>

namespace toolkit {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

/// Whether the kernel backs memory named by madvise with huge pages (Linux,
/// transparent huge pages "always" or "madvise"); read once.
bool hugePagesOffered();
/// The same from the text of /sys/kernel/mm/transparent_hugepage/enabled,
/// the mode in force in brackets ("always [madvise] never"); empty where
/// there is no such file.
bool hugePagesOfferedBy(std::string_view enabled);

enum class LargeArrayPlacement {
    Plain,     // the usual allocator, as any array
    HugePages, // whole huge pages, aligned to one and named for them
};
/// Where an array of `bytes` goes: on huge pages from kHugePage bytes on
/// where they are `offered`, else with the usual allocator. Allocating and
/// freeing both follow it.
LargeArrayPlacement largeArrayPlacement(std::size_t bytes, bool offered);

/// Switches the advice off (false: arrays allocated from then on are named
/// MADV_NOHUGEPAGE, so they stay in small pages even where the kernel would
/// give huge pages by itself) or on again (the default). Only the benchmark
/// that compares the two in one run switches it.
void setHugePagesAdvised(bool advised);

/// Room for `bytes`, placed as largeArrayPlacement says: on huge pages,
/// starting on one and named for them to its last whole huge page. Throws
/// std::bad_alloc. Freed by freeLargeArray with the same size.
void *allocateLargeArray(std::size_t bytes);
void freeLargeArray(void *data, std::size_t bytes) noexcept;

/// A std::allocator that puts arrays of kHugePage bytes and more on huge
/// pages (allocateLargeArray), and smaller ones where std::allocator does.
template <typename T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U> &) noexcept
    {}

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(allocateLargeArray(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept { freeLargeArray(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const HugePageAllocator<U> &) const noexcept
    {
        return true;
    }
};

/// A vector whose room, once it reaches 2 MiB, lies in huge pages.
template <typename T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;

} // namespace toolkit
