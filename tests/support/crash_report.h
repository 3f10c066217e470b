#pragma once
// How a child process of a test ended, read by the test from the child's
// standard error. A child that crashes (SIGSEGV, SIGBUS, SIGILL, SIGFPE, an
// abort) writes there the stack of the crash and that of the allocation
// that failed (support/failing_new.h) before it dies, and the test tells
// from them whose code crashed and whose asked for the memory: the
// program's own or Qt's.
//
// A frame is read past the C and C++ runtime (libc, libstdc++, libgcc, the
// standard library's templates, a sanitizer's), the crash's handler and the
// test's allocator: their caller's
// code is the one that crashed or asked. A frame in a library is Qt's (Qt's
// libraries and plugins, and what they call). A frame in the test binary,
// which holds bv_core, bv_ui and the tests, is the program's, unless its
// function is one of Qt's header templates (QList<...>::mid, QHash<...>::
// emplace, QtPrivate::...), inlined there but written in Qt, without the
// program's own code in it (a lambda of the program's that a slot object
// calls is the program's).

#include <QByteArray>
#include <QString>

#include <optional>

namespace testsupport {

// In the child: on a crash, the stacks go to standard error, then the child
// dies of the same signal. No core is written.
void reportCrashes();

// Whose code a frame was, as a crash's or an allocation's.
struct Owner {
    bool program = true; // nothing to lay it on counts against the program
    QString where;       // "libQt6Gui.so.6: QImage::fill(unsigned int)"
};

struct CrashReport {
    int signal = 0;
    Owner crashed;       // the innermost frame of the crash
    QString stack;       // the crash's frames, innermost first, one a line, demangled
    bool failed = false; // an allocation had failed
    Owner asked;         // whose code asked for it
    bool thrown = false; // the failure was thrown on, rather than taken as a nullptr
    QString failedAt;    // its stack, as `stack`
    QString before;      // what the child wrote to standard error before it crashed

    // "SIGSEGV in libQt6Core.so.6: ..."
    QString where() const;
};

// The crash that `log`, a child's standard error, reports, if it reports
// one. The child must be a fork of this process: the stacks' addresses are
// read against this process's own code.
std::optional<CrashReport> readCrashReport(const QByteArray &log);

// Whose code asked for the last failing allocation (lastFailedAllocation),
// and its stack as CrashReport::failedAt gives it.
Owner failedAllocationAsker();
QString failedAllocationText();

} // namespace testsupport
