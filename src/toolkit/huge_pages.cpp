#include "toolkit/huge_pages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <span>

#if defined(__linux__)
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace toolkit {

namespace {

std::atomic<HugePageAdvice> g_advice{HugePageAdvice::AsMeasured};

// The first line of a file of the kernel's, read into `buffer`; empty where
// there is none. It takes no memory, so that what is read from it cannot
// fail for want of memory, nor leave anything behind.
std::string_view firstLine(const char *path, std::span<char> buffer) noexcept
{
#if defined(__linux__)
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    ssize_t got = 0;
    do
        got = read(fd, buffer.data(), buffer.size());
    while (got < 0 && errno == EINTR);
    close(fd);
    if (got <= 0)
        return {};
    const std::string_view text(buffer.data(), std::size_t(got));
    return text.substr(0, text.find('\n'));
#else
    (void)path;
    (void)buffer;
    return {};
#endif
}

#if defined(__linux__)
struct CloseDirectory {
    void operator()(DIR *dir) const noexcept { closedir(dir); }
};
// Closed however the listing ends.
using Directory = std::unique_ptr<DIR, CloseDirectory>;
#endif

double threadSeconds() noexcept
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::size_t wholeHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// What a block that starts on a huge page and spans whole huge pages is to
// be named (madvise's advice), worked out before the block is taken, so that
// nothing between taking it and handing it over can fail.
int adviceNow() noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const HugePageAdvice advice = g_advice;
    const bool huge = advice == HugePageAdvice::Always
        || (advice == HugePageAdvice::AsMeasured && hugePagesGain());
    return huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE;
#else
    return 0;
#endif
}

} // namespace

bool hugePagesOfferedBy(std::string_view enabled)
{
    return enabled.find("[always]") != std::string_view::npos
        || enabled.find("[madvise]") != std::string_view::npos;
}

bool hugePagesOffered() noexcept
{
#if defined(MADV_HUGEPAGE)
    static const bool offered = [] {
        char setting[512];
        return hugePagesOfferedBy(firstLine("/sys/kernel/mm/transparent_hugepage/enabled", setting));
    }();
    return offered;
#else
    return false;
#endif
}

bool freeMemoryReportedBy(std::string_view features)
{
    constexpr std::size_t kReporting = 5; // VIRTIO_BALLOON_F_REPORTING
    return features.size() > kReporting && features[kReporting] == '1';
}

bool freeMemoryReportedUnder(const char *driverFolder) noexcept
{
#if defined(__linux__)
    const Directory dir(opendir(driverFolder));
    if (!dir)
        return errno != ENOENT && errno != ENOTDIR; // no balloon, or balloons not listed
    bool reports = false;
    while (const dirent *entry = readdir(dir.get())) {
        if (!std::string_view(entry->d_name).starts_with("virtio"))
            continue;
        char path[PATH_MAX];
        const int length = std::snprintf(path, sizeof path, "%s/%s/features", driverFolder, entry->d_name);
        if (length < 0 || std::size_t(length) >= sizeof path)
            return true; // a balloon whose features cannot be read
        char features[512];
        reports = reports || freeMemoryReportedBy(firstLine(path, features));
    }
    return reports;
#else
    (void)driverFolder;
    return false;
#endif
}

bool freeMemoryReportedToHost() noexcept
{
    static const bool reported = freeMemoryReportedUnder("/sys/bus/virtio/drivers/virtio_balloon");
    return reported;
}

double freshPageMicroseconds() noexcept
{
    static const double microseconds = [] {
#if defined(__linux__) && defined(MADV_NOHUGEPAGE)
        // The least of a few samples, each of memory of its own: a sample
        // that waited for the host reads dear, and a machine read dear by
        // mistake would be given the dearer pages.
        constexpr std::size_t bytes = kHugePage, page = 4096, samples = 4;
        void *maps[samples] = {};
        double least = -1;
        for (void *&p : maps) {
            p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) {
                p = nullptr;
                break;
            }
            (void)madvise(p, bytes, MADV_NOHUGEPAGE);
            volatile char *bytesOf = static_cast<char *>(p);
            const double start = threadSeconds();
            for (std::size_t at = 0; at < bytes; at += page)
                bytesOf[at] = 1;
            const double seconds = threadSeconds() - start;
            least = least < 0 ? seconds : std::min(least, seconds);
        }
        for (void *p : maps)
            if (p)
                munmap(p, bytes);
        return least < 0 ? 0.0 : least * 1e6 / double(bytes / page);
#else
        return 0.0;
#endif
    }();
    return microseconds;
}

bool hugePagesGainBy(bool offered, bool reportedToHost, double freshPageMicroseconds)
{
    return offered && (!reportedToHost || freshPageMicroseconds >= kDearPageMicroseconds);
}

bool hugePagesGain() noexcept
{
    static const bool gain = [] {
        if (!hugePagesOffered())
            return false;
        // Measured only where the answer hangs on it.
        const bool reported = freeMemoryReportedToHost();
        return hugePagesGainBy(true, reported, reported ? freshPageMicroseconds() : 0.0);
    }();
    return gain;
}

LargeArrayPlacement largeArrayPlacement(std::size_t bytes, bool offered)
{
    return offered && bytes >= kHugePage ? LargeArrayPlacement::HugePages : LargeArrayPlacement::Plain;
}

void setHugePageAdvice(HugePageAdvice advice) { g_advice = advice; }

void *allocateLargeArray(std::size_t bytes)
{
    if (largeArrayPlacement(bytes, hugePagesOffered()) == LargeArrayPlacement::Plain)
        return ::operator new(bytes);
    // To the end of the last huge page, so that the array's end is named too.
    const std::size_t size = wholeHugePages(bytes);
    const int advice = adviceNow();
    void *data = ::operator new(size, std::align_val_t(kHugePage));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // A refusal changes nothing: the memory stays in small pages.
    (void)madvise(data, size, advice);
#else
    (void)advice;
#endif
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
