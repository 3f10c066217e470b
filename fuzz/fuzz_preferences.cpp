// The preferences reader on arbitrary bytes. Whatever it refuses it says why;
// whatever it accepts must write back and read again; numbers are written to 15 significant digits, so the
// first file written is the one every later save writes.

#include "io/type_tables/preferences.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A refusal always says which line refused the file, and why.
    QString why;
    const auto read = typetables::readPreferences(bytes, &why);
    if (!read) {
        if (why.isEmpty())
            __builtin_trap();
        return 0;
    }
    model::Section s;
    typetables::applyPreferences(s, *read);
    const QByteArray written = typetables::writePreferences(s);
    const auto again = typetables::readPreferences(written);
    if (!again)
        __builtin_trap();
    model::Section t;
    typetables::applyPreferences(t, *again);
    const QByteArray writtenAgain = typetables::writePreferences(t);
    const auto third = typetables::readPreferences(writtenAgain);
    if (writtenAgain != written || !third || !(*third == *again))
        __builtin_trap();
    return 0;
}
