/*
 * Turns free text into a built-in lithology by walking the list in its own order and stopping at
 * the first entry whose name the text contains.
 */
#include "import/columns/lithology_lookup.h"

#include "model/vocabularies.h"
#include "toolkit/numbers.h"

namespace columns {

LithologyMatch lithologyContaining(const QString &text)
{
    LithologyMatch match;
    for (const model::BuiltInLithology &row : model::builtInLithologies()) {
        // An empty name would occur in every text.
        if (row.name.isEmpty() || !text.contains(row.name, Qt::CaseInsensitive))
            continue;
        match.found = true;
        match.name = row.name;
        match.lithClass = row.type;
        match.group = row.group;
        // A colour that does not parse leaves the default of LithologyMatch in place.
        match.colour = toolkit::parseHexColor(row.color).value_or(match.colour);
        return match;
    }
    match.name = text;
    return match;
}

} // namespace columns
