#include "toolkit/out_of_memory.h"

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

bool changeBegun() { return changesBegun > 0; }

ChangeBegun::ChangeBegun() noexcept
    : exceptions_(std::uncaught_exceptions())
{
    ++changesBegun;
}

ChangeBegun::~ChangeBegun()
{
    if (std::uncaught_exceptions() > exceptions_)
        endOutOfMemory();
    --changesBegun;
}

} // namespace toolkit
