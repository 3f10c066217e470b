#include "support/crash_report.h"

#include "support/failing_new.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Begins the report, followed by the signal's number and a line end; the
// crash's frames follow, one a line, as backtrace_symbols_fd writes them.
// Then, if an allocation had failed, one of the two marks below and its
// frames.
constexpr char kMark[] = "\n--- crashed, signal ";
constexpr char kFailedThrown[] = "--- the failing allocation, thrown on, was asked for at\n";
constexpr char kFailedSilent[] = "--- the failing allocation, given as a nullptr, was asked for at\n";

// The handler's own code lies in a section of its own, so that its frames
// are read past however many of them a stack shows (a sanitizer's
// backtrace adds its own).
#define BV_CRASH_HANDLER_CODE [[gnu::section("bv_crash_handler")]]
extern "C" const char __start_bv_crash_handler[];
extern "C" const char __stop_bv_crash_handler[];

bool inCrashHandler(const void *code)
{
    const auto at = reinterpret_cast<std::uintptr_t>(code);
    return at >= reinterpret_cast<std::uintptr_t>(__start_bv_crash_handler)
        && at < reinterpret_cast<std::uintptr_t>(__stop_bv_crash_handler);
}

BV_CRASH_HANDLER_CODE void writeAll(const char *p, std::size_t n)
{
    while (n > 0) {
        const ssize_t written = write(STDERR_FILENO, p, n);
        if (written <= 0)
            return;
        p += written;
        n -= std::size_t(written);
    }
}

// Allocates nothing: what crashed may have been the allocator's caller, or
// the heap itself.
BV_CRASH_HANDLER_CODE void onCrash(int signal)
{
    char head[sizeof kMark + 16];
    std::size_t n = sizeof kMark - 1;
    std::memcpy(head, kMark, n);
    char digits[12];
    int d = 0;
    for (int v = signal; v > 0 || d == 0; v /= 10)
        digits[d++] = char('0' + v % 10);
    while (d > 0)
        head[n++] = digits[--d];
    head[n++] = '\n';
    writeAll(head, n);
    void *frames[128];
    const int count = backtrace(frames, 128);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    if (const FailedAllocation failed = lastFailedAllocation(); failed.count > 0) {
        if (failed.thrown)
            writeAll(kFailedThrown, sizeof kFailedThrown - 1);
        else
            writeAll(kFailedSilent, sizeof kFailedSilent - 1);
        backtrace_symbols_fd(failed.frames, failed.count, STDERR_FILENO);
    }
    // The handler was reset: returning, the child dies of the signal.
    raise(signal);
}

QString signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return QStringLiteral("SIGSEGV");
    case SIGBUS:
        return QStringLiteral("SIGBUS");
    case SIGILL:
        return QStringLiteral("SIGILL");
    case SIGFPE:
        return QStringLiteral("SIGFPE");
    case SIGABRT:
        return QStringLiteral("SIGABRT");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}

struct Frame {
    // Within the frame's function: a return address may lie just past it.
    const void *code = nullptr;
    QString module;     // the file it lies in; empty where none
    QByteArray mangled; // the function's name as the linker has it; empty where unnamed
    QString symbol;     // demangled, or the module's offset
};

// One line of backtrace_symbols_fd: "module(symbol+0x1c) [0x55d0c2a1b2c3]",
// "module(+0x1c) [...]" without a symbol, "[...]" in no module.
Frame parseFrame(const QByteArray &line)
{
    Frame f;
    const qsizetype open = line.lastIndexOf('[');
    if (open >= 0)
        f.code = reinterpret_cast<const void *>(std::strtoull(line.constData() + open + 1, nullptr, 16) - 1);
    const qsizetype paren = line.indexOf('(');
    if (paren < 0)
        return f;
    f.module = QString::fromLocal8Bit(line.left(paren));
    const qsizetype close = line.indexOf(')', paren);
    const QByteArray inside = line.mid(paren + 1, close < 0 ? -1 : close - paren - 1);
    const qsizetype plus = inside.lastIndexOf('+');
    f.mangled = inside.left(plus < 0 ? inside.size() : plus);
    if (f.mangled.isEmpty()) {
        f.symbol = QString::fromLatin1(inside);
        return f;
    }
    int status = 0;
    char *demangled = abi::__cxa_demangle(f.mangled.constData(), nullptr, nullptr, &status);
    f.symbol = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(f.mangled);
    std::free(demangled);
    return f;
}

QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> all = text.split('\n');
    all.removeAll(QByteArray());
    return all;
}

QString stackText(const QList<QByteArray> &frames)
{
    QStringList text;
    for (const QByteArray &line : frames) {
        const Frame f = parseFrame(line);
        if (!inFailingAllocator(f.code) && !inCrashHandler(f.code))
            text << QStringLiteral("  %1: %2")
                        .arg(f.module.isEmpty() ? QStringLiteral("?") : QFileInfo(f.module).fileName(),
                             f.symbol);
    }
    return text.join(u'\n');
}

// The outermost name of the scope of a mangled C++ function ("QHash" of
// QHash<QString, long long>::emplace, "toolkit" of toolkit::listed, "std" of
// the standard library's), of a lambda that of the function it lies in; a C
// function's own name; empty where it cannot be read.
QByteArray outermostName(const QByteArray &mangled)
{
    if (!mangled.startsWith("_Z"))
        return mangled;
    const char *p = mangled.constData() + 2;
    if (p[0] == 'T' && (p[1] == 'h' || p[1] == 'v')) { // a thunk: its offsets, then the function
        const int offsets = p[1] == 'h' ? 1 : 2;
        p += 2;
        for (int i = 0; i < offsets && *p; ++i) {
            while (*p && *p != '_')
                ++p;
            if (*p)
                ++p;
        }
    }
    while (*p == 'Z') // a local entity, named after its function
        ++p;
    if (*p == 'N')
        for (++p; *p && std::strchr("rVKRO", *p); ++p) {}
    if (p[0] == 'S' && std::isalpha(static_cast<unsigned char>(p[1])))
        return QByteArrayLiteral("std"); // St, and Sa, Ss... for std::allocator, std::string
    if (*p == 'L')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return QByteArray();
    char *end = nullptr;
    const unsigned long length = std::strtoul(p, &end, 10);
    return QByteArray(end, qsizetype(std::min<std::size_t>(length, std::strlen(end))));
}

// Qt's names: its classes and namespaces (QList, QtPrivate, QHashPrivate)
// and its functions (qHash, qt_assert). The program names none so.
bool qtsName(const QByteArray &name)
{
    return name.startsWith('Q') || name.startsWith("qt_")
        || (name.size() > 1 && name[0] == 'q' && std::isupper(static_cast<unsigned char>(name[1])));
}

enum class Whose { Skipped, Program, Qt };

Whose whose(const Frame &f)
{
    if (f.module.isEmpty() || inFailingAllocator(f.code) || inCrashHandler(f.code))
        return Whose::Skipped; // in no module (a call through a null pointer): its caller's
    Dl_info own{}, at{};
    const bool inTestBinary = dladdr(reinterpret_cast<const void *>(&readCrashReport), &own)
        && dladdr(f.code, &at) && own.dli_fbase == at.dli_fbase;
    if (!inTestBinary) {
        const QString file = QFileInfo(f.module).fileName();
        for (const char *runtime : {"libc.so", "libm.so", "libstdc++.so", "libgcc_s.so", "ld-linux",
                                    "libasan.so", "libubsan.so", "libtsan.so"})
            if (file.startsWith(QLatin1String(runtime)))
                return Whose::Skipped;
        return Whose::Qt;
    }
    // A lambda of the program's, called by a template of Qt's or of the
    // standard library (a slot object, std::function) and inlined there.
    if (f.symbol.contains(QLatin1String("{lambda")))
        return Whose::Program;
    const QByteArray name = outermostName(f.mangled);
    if (name == "std")
        return Whose::Skipped;
    return qtsName(name) ? Whose::Qt : Whose::Program;
}

Owner innermost(const QList<QByteArray> &frames)
{
    for (const QByteArray &line : frames) {
        const Frame f = parseFrame(line);
        const Whose w = whose(f);
        if (w != Whose::Skipped)
            return {w == Whose::Program,
                    QStringLiteral("%1: %2").arg(QFileInfo(f.module).fileName(), f.symbol)};
    }
    return {true, QStringLiteral("the runtime")};
}

// backtrace_symbols's lines of the last failing allocation's stack.
QList<QByteArray> failedAllocationLines()
{
    const FailedAllocation failed = lastFailedAllocation();
    QList<QByteArray> frames;
    if (failed.count <= 0)
        return frames;
    if (char **symbols = backtrace_symbols(failed.frames, failed.count)) {
        for (int i = 0; i < failed.count; ++i)
            frames << QByteArray(symbols[i]);
        std::free(symbols);
    }
    return frames;
}

} // namespace

void reportCrashes()
{
    // The unwinder is loaded now, not in the handler, as loading allocates.
    void *first[1];
    backtrace(first, 1);
    // A stack overflowed is reported too.
    static char ownStack[1 << 16];
    stack_t alternate{};
    alternate.ss_sp = ownStack;
    alternate.ss_size = sizeof ownStack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = onCrash;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(signal, &action, nullptr);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
}

QString CrashReport::where() const
{
    return QStringLiteral("%1 in %2").arg(signalName(signal), crashed.where);
}

std::optional<CrashReport> readCrashReport(const QByteArray &log)
{
    const qsizetype mark = log.lastIndexOf(kMark);
    if (mark < 0)
        return std::nullopt;
    CrashReport report;
    report.before = QString::fromLocal8Bit(log.left(mark + 1));
    QByteArray crash = log.mid(mark + qsizetype(sizeof kMark) - 1);
    for (const char *failedMark : {kFailedThrown, kFailedSilent}) {
        const qsizetype at = crash.indexOf(failedMark);
        if (at < 0)
            continue;
        const QList<QByteArray> failedFrames = lines(crash.mid(at + qsizetype(std::strlen(failedMark))));
        report.failed = true;
        report.thrown = failedMark == kFailedThrown;
        report.asked = innermost(failedFrames);
        report.failedAt = stackText(failedFrames);
        crash.truncate(at);
    }
    QList<QByteArray> frames = lines(crash);
    if (frames.isEmpty())
        return report;
    report.signal = frames.takeFirst().toInt();
    report.crashed = innermost(frames);
    report.stack = stackText(frames);
    return report;
}

Owner failedAllocationAsker() { return innermost(failedAllocationLines()); }

QString failedAllocationText() { return stackText(failedAllocationLines()); }

} // namespace testsupport
