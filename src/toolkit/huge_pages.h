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
// That saving needs a huge page whose memory the machine holds. A virtual
// machine's kernel may report the memory it finds free, in blocks of 2 MiB
// and more, to its host (a virtio balloon's free page reporting), which
// takes it back: about two seconds after a block is freed. A fresh huge page
// is such a block, so its first write waits for the host to map all 512
// small pages under it again, and zeroes 2 MiB besides. Small pages come
// first from the smaller free pieces, which are never reported and which the
// host still holds. On such a machine (15 virtual cores shared with other
// work, load 1-14, free page reporting on) the first write of a huge page
// cost 2.2-4.3 ms against 1.1-1.5 ms for 512 small pages (2.1-3.1 µs each),
// and 0.35-0.6 ms only when the block had been freed less than two seconds
// before. So in one process the first import after another one was cheap,
// and every later one dear: with huge pages wherever they were offered, a
// column import of a million rows took 1.11-1.20 of its CPU time on small
// pages over twelve runs (its temporary block of intervals and the section's
// list, 340 huge pages a round, with no fallback, split or compaction: the
// same faults, each dearer), and a read of the table 0.95-1.08 (its user time
// fell by about a tenth, about what the dearer faults added). A trial of a few fresh huge pages cannot
// tell the two cases apart: it meets whatever blocks other processes freed
// in the last two seconds (0.18-1.58 of small pages in probes a second
// apart).
// Where free memory is reported to the host, the arrays are therefore advised
// onto huge pages only where a fresh small page costs 8 µs or more (measured
// once, as the program starts: the least of four writes of 2 MiB of them,
// each of memory of its own, since a single one read 2.1-8.0 µs): there the host
// maps the small pages anew as well, and one fault for 512 pays for itself
// (a cold read took 0.52-0.59 and an import 0.42-0.61 of their time without
// at 14-23 µs a page). Elsewhere on such a machine the arrays are named
// against huge pages, so that "always" does not put them there either.
// Where the memory stays with the machine they are advised wherever the
// kernel offers huge pages. The advice changes only how the arrays are
// named, never where they lie.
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
// The program answers hugePagesGain() as it starts, in App's constructor,
// before it reads the lithology list or a document named on its command
// line, so that no command pays for it: not the first to place a large
// array, nor the reading of a document handed over at start. Where free
// memory is reported to the host the answer measures four times 512 fresh
// pages: on the 15-core virtual machine above (pages 2.1-2.3 µs, load 8-11)
// it took 5.9-6.9 ms, wall and CPU time alike, in ten runs a second apart of
// a program that asked nothing else; at 8 µs a page it would take some
// 16 ms. Where no App is made (the core's tests, most benchmarks, the fuzz
// targets) the first large array answers it.
//
// The answers are read without taking memory (no std::string, no FILE), so
// that the first large array cannot fail in them and leave its memory or a
// file behind, and a static answer is never dropped by a throw and read
// again at the next array. The one allocation left, the listing of the
// balloons, is closed by its owner; where it cannot be had the answer is the
// careful one (free memory counted as reported to the host). The answer is
// worked out before an array's memory is taken.
//
// bench/bench_huge_pages.cpp measures it alone: each round reads with the
// advice and without huge pages at once, in two processes bound to one core.

#include <cstddef>
#include <new>
#include <string_view>
#include <vector>

namespace toolkit {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

/// Whether the kernel backs memory named by madvise with huge pages (Linux,
/// transparent huge pages "always" or "madvise"); read once, false where the
/// setting cannot be read.
bool hugePagesOffered() noexcept;
/// The same from the text of /sys/kernel/mm/transparent_hugepage/enabled,
/// the mode in force in brackets ("always [madvise] never"); empty where
/// there is no such file.
bool hugePagesOfferedBy(std::string_view enabled);

/// Whether the kernel hands the memory it finds free, in blocks of a huge
/// page and more, back to the hypervisor it runs on (a virtio balloon's free
/// page reporting); read once, from /sys/bus/virtio/drivers/virtio_balloon.
bool freeMemoryReportedToHost() noexcept;
/// The same from the balloons listed in `driverFolder` (its entries virtio*,
/// each with a features file), read anew. False where there is no such
/// folder; true, the careful answer, where it exists and cannot be listed
/// (no memory or no file descriptor left for the listing).
bool freeMemoryReportedUnder(const char *driverFolder) noexcept;
/// The same from the text of a virtio balloon's features
/// (/sys/bus/virtio/drivers/virtio_balloon/virtio*/features: one digit per
/// feature bit, bit 0 first; free page reporting is bit 5).
bool freeMemoryReportedBy(std::string_view features);

/// A fresh 4 KiB page from this many microseconds of its first write on is
/// dear: there a huge page pays for itself even on memory the host has taken
/// back.
inline constexpr double kDearPageMicroseconds = 8;
/// Microseconds for the first write to a fresh 4 KiB page, measured once (the
/// least of four samples of 2 MiB of them, the calling thread's CPU time); 0
/// where the system gives no memory for any sample.
double freshPageMicroseconds() noexcept;

/// Whether the large arrays are advised onto huge pages: where the kernel
/// `offered` them, unless it reports free memory to the host and a fresh
/// small page costs less than kDearPageMicroseconds there.
bool hugePagesGainBy(bool offered, bool reportedToHost, double freshPageMicroseconds);
/// The same for this machine, decided once, at the first call: the program
/// makes it as it starts (App's constructor); where free memory is reported
/// to the host that call measures freshPageMicroseconds. It takes no memory
/// but the listing of freeMemoryReportedToHost, and a failure of either
/// gives the careful answer (no huge pages, unless fresh pages are dear).
bool hugePagesGain() noexcept;

enum class LargeArrayPlacement {
    Plain,     // the usual allocator, as any array
    HugePages, // whole huge pages, aligned to one and named as the advice says
};
/// Where an array of `bytes` goes: on huge pages from kHugePage bytes on
/// where they are `offered`, else with the usual allocator. Allocating and
/// freeing both follow it.
LargeArrayPlacement largeArrayPlacement(std::size_t bytes, bool offered);

enum class HugePageAdvice {
    AsMeasured, // named for huge pages where hugePagesGain(), else against them (the default)
    Always,     // named for huge pages wherever they lie on whole ones
    Never,      // named against them (MADV_NOHUGEPAGE): small pages even where
                // the kernel would give huge ones by itself
};
/// The advice for arrays allocated from then on; it changes only what they
/// are named, never where they lie. Only the benchmark that compares huge
/// pages with small ones, and tests, change it.
void setHugePageAdvice(HugePageAdvice advice);

/// Room for `bytes`, placed as largeArrayPlacement says: on huge pages,
/// starting on one and named as the advice says to its last whole huge page. Throws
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
