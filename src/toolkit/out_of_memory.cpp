/*
 * Counts the live guards of section changes and ends the program when an exception unwinds through
 * one of them.
 */
#include "toolkit/out_of_memory.h"

#include "toolkit/open_file.h"

#include <cerrno>

#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {

int changesBegun = 0; // guards alive; the program's windows share one thread

} // namespace

void endOutOfMemory()
{
    std::fputs("Out of memory while a section was being changed: the program ends.\n", stderr);
    std::abort();
}

QString notFinishedText(const QString &command)
{
    return QStringLiteral("\"%1\" could not be finished: %2.").arg(command, systemErrorText(ENOMEM));
}

bool changeBegun() { return changesBegun > 0; }

ChangeBegun::ChangeBegun() noexcept
    : exceptions_(std::uncaught_exceptions())
{
    ++changesBegun;
}

ChangeBegun::~ChangeBegun()
{
    // A guard built during another unwinding starts at 1 and still ends normally at 1; only a rise
    // to 2 aborts.
    if (std::uncaught_exceptions() > exceptions_)
        endOutOfMemory();
    --changesBegun;
}

} // namespace toolkit
