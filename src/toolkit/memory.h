#pragma once
// Memory for the arrays a section of a million intervals keeps: large pages
// where the system offers them.
//
// A fitted column reads one interval, one top and one sample a pixel row,
// each megabytes from the one before. In small (4 KB) pages each of those
// reads misses the processor's page cache, and on a virtual machine such a
// miss costs more than the read; large (2 MB) pages cover the arrays with a
// few hundred entries instead of thousands. The hints never change what the
// memory holds, and a system without large pages simply ignores them.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace toolkit {

inline constexpr std::size_t kLargePage = std::size_t(2) << 20;

/// Whether the hints below are given (they are unless switched off): only
/// bench/bench_large_pages.cpp switches them, to compare the same commands
/// with and without them in one run.
void setLargePagesHinted(bool hinted);

/// Asks the system to back the whole large pages inside a block that is
/// about to be filled with large pages.
void preferLargePages(void *data, std::size_t bytes);

/// Room for `bytes` (at least one large page) in whole large pages, hinted
/// so; freed by freeLargePages with the same size. Throws std::bad_alloc.
void *allocateLargePages(std::size_t bytes);
void freeLargePages(void *data, std::size_t bytes) noexcept;

/// A std::allocator that gives arrays of a large page or more whole large
/// pages, and smaller ones as std::allocator does.
template <typename T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U> &) noexcept
    {}

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) < kLargePage)
            return std::allocator<T>().allocate(n);
        return static_cast<T *>(allocateLargePages(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLargePage)
            std::allocator<T>().deallocate(p, n);
        else
            freeLargePages(p, n * sizeof(T));
    }
    template <typename U>
    bool operator==(const LargePageAllocator<U> &) const noexcept
    {
        return true;
    }
};

/// Makes room for n elements in an empty vector, hinted for large pages
/// before anything is written to it. A vector already holding elements is
/// left as it is.
template <typename T>
void reserveLargePages(std::vector<T> &v, std::size_t n)
{
    if (!v.empty() || v.capacity() >= n)
        return;
    v.reserve(n);
    preferLargePages(v.data(), v.capacity() * sizeof(T));
}

} // namespace toolkit
