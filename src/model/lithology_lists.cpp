/*
 * Answers each pick list by a fresh walk over the built-in lithologies, keeping nothing between
 * calls. A class narrows the groups, and class and group together narrow the names. Results follow
 * the order of the list, nothing is sorted.
 */
#include "model/lithology_lists.h"

#include "model/vocabularies.h"
#include "toolkit/numbers.h"

namespace model {

namespace {

Color colourOf(const BuiltInLithology &entry)
{
    // A colour text that does not parse gives 0, so the entry is still offered.
    return toolkit::parseHexColor(entry.color).value_or(0);
}

} // namespace

QStringList lithologyClasses()
{
    QStringList out;
    for (const BuiltInLithology &entry : builtInLithologies())
        if (!out.contains(entry.type))
            out << entry.type;
    return out;
}

QStringList lithologyGroups(const QString &lithClass)
{
    QStringList out;
    for (const BuiltInLithology &entry : builtInLithologies())
        if (entry.type == lithClass && !out.contains(entry.group))
            out << entry.group;
    return out;
}

LithologyNames lithologyNames(const QString &lithClass, const QString &group)
{
    LithologyNames out;
    for (const BuiltInLithology &entry : builtInLithologies()) {
        // A repeated name is skipped whole: its first colour stands, and names and colours grow in
        // step.
        if (entry.type != lithClass || entry.group != group || out.names.contains(entry.name))
            continue;
        out.names << entry.name;
        out.colours.push_back(colourOf(entry));
    }
    return out;
}

std::optional<BuiltInChoice> firstLithologyStartingWith(const QString &typed)
{
    // Every name begins with the empty text, so without this test the first entry would be
    // returned.
    if (typed.isEmpty())
        return std::nullopt;
    for (const BuiltInLithology &entry : builtInLithologies()) {
        if (entry.name.startsWith(typed, Qt::CaseInsensitive))
            return BuiltInChoice{entry.name, entry.type, entry.group, colourOf(entry)};
    }
    return std::nullopt;
}

} // namespace model
