#include "toolkit/out_of_memory.h"

#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {

OutOfMemoryEnd testEnd = nullptr;

} // namespace

void endOutOfMemory()
{
    if (testEnd)
        testEnd();
    std::fputs("Out of memory while a section was being changed: the program ends.\n", stderr);
    std::abort();
}

void setOutOfMemoryEnd(OutOfMemoryEnd end) { testEnd = end; }

} // namespace toolkit
