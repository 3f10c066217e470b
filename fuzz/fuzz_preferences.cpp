// The preferences reader on arbitrary bytes. Whatever it accepts must write
// back and read again to the same preferences.

#include "io/type_tables/preferences.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto read = typetables::readPreferences(bytes);
    if (!read)
        return 0;
    model::Section s;
    typetables::applyPreferences(s, *read);
    const auto again = typetables::readPreferences(typetables::writePreferences(s));
    if (!again || !(*again == *read))
        __builtin_trap();
    return 0;
}
