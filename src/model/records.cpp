/*
 * Reads a flag from its first letter alone; empty text is false.
 */
#include "model/records.h"

namespace General {

bool getBoolFromText(const QString &text)
{
    return !text.isEmpty() && text.at(0).toUpper() == QLatin1Char('T');
}

} // namespace General
