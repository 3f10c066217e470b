#pragma once
// Free lithology text from a column file brought to a name of the built-in
// lithology list. Unlike model::findInMacroVovorDB, which wants the whole
// name, this takes the first list entry whose name occurs anywhere in the
// text ("Sandstone" holds "sand", the 3rd entry, before "sandstone").

#include "model/records.h"

#include <QString>

namespace columns {

struct LithologyMatch {
    bool found = false;
    QString name;      // the entry's name; the text itself when nothing matched
    QString lithClass; // empty when nothing matched
    QString group;
    model::Color colour = model::makeColor(0xFF, 0xFE, 0xFE);
};

/// The first entry of the built-in list whose name occurs in the text.
/// Letter case is ignored, and a name counts inside a longer word; the order
/// of the list decides between several names in the text.
LithologyMatch lithologyContaining(const QString &text);

} // namespace columns
