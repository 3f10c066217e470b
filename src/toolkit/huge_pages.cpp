#include "toolkit/huge_pages.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>

#if defined(__linux__)
#include <dirent.h>
#include <sys/mman.h>
#endif

namespace toolkit {

namespace {

std::atomic<HugePageAdvice> g_advice{HugePageAdvice::AsMeasured};

// The first line of a file of the kernel's; empty where there is none.
std::string firstLine(const std::string &path)
{
#if defined(__linux__)
    std::FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        return {};
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    return read ? std::string(line) : std::string();
#else
    (void)path;
    return {};
#endif
}

// The mode in force, e.g. "always [madvise] never"; empty where there is none.
std::string kernelSetting()
{
#if defined(MADV_HUGEPAGE)
    return firstLine("/sys/kernel/mm/transparent_hugepage/enabled");
#else
    return {};
#endif
}

// The features of every virtio balloon the kernel drives.
bool anyBalloonReports()
{
    bool reports = false;
#if defined(__linux__)
    const std::string driver = "/sys/bus/virtio/drivers/virtio_balloon/";
    if (DIR *dir = opendir(driver.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            if (std::string_view(entry->d_name).starts_with("virtio"))
                reports = reports || freeMemoryReportedBy(firstLine(driver + entry->d_name + "/features"));
        }
        closedir(dir);
    }
#endif
    return reports;
}

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::size_t wholeHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Names a block that starts on a huge page and spans whole huge pages. A
// refusal changes nothing: the memory stays in small pages.
void advise(void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const HugePageAdvice advice = g_advice;
    const bool huge = advice == HugePageAdvice::Always
        || (advice == HugePageAdvice::AsMeasured && hugePagesGain());
    (void)madvise(data, bytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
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

bool freeMemoryReportedBy(std::string_view features)
{
    constexpr std::size_t kReporting = 5; // VIRTIO_BALLOON_F_REPORTING
    return features.size() > kReporting && features[kReporting] == '1';
}

bool freeMemoryReportedToHost()
{
    static const bool reported = anyBalloonReports();
    return reported;
}

double freshPageMicroseconds()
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

bool hugePagesGain()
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
