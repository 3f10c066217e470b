#pragma once
// Built-in vocabularies, default lithology types and the built-in lithology
// list, with the lookups the readers and dialogs use.

#include "model/records.h"
#include "model/section.h"
#include "toolkit/name_index.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace model {

/// Fills the five default lithology types and the contact and grain-size
/// vocabularies (appends the types; replaces the vocabularies).
void StandardDataTypes(Section &s);

// One row of the built-in lithology list (resources/lithologies.json).
struct BuiltInLithology {
    QString name;
    QString type;  // class
    QString group;
    QString color; // "#RRGGBB"
};
/// The built-in list, parsed once and kept. A reading that runs out of
/// memory is kept for no one: it throws std::bad_alloc (a command's
/// preparation reports it) and the next use reads the list again. The
/// program reads it at start-up, before any window exists.
const std::vector<BuiltInLithology> &builtInLithologies();

/// Looks a lithology name up in the built-in list (whole text, case-insensitive,
/// untrimmed) and writes its class, group and colour; a miss gives the fallback.
void findInMacroVovorDB(const QString &name, QString &lithClass, QString &group, Color &colour);

/// Index of a basal-contact name in s.baseBoundaryTypes (the first that
/// sameText matches); an unknown name is appended. 0 for "_" and the empty name.
qint64 extractBasalBoundary(Section &s, const QString &name);
/// The same through `contacts`, an index of s.baseBoundaryTypes made by
/// indexBasalBoundaries, which learns the names appended: for the rows of a
/// reader, each name found in constant time however many contacts there are.
/// s.baseBoundaryTypes must change only through it while the index is used.
qint64 extractBasalBoundary(Section &s, QStringView name, toolkit::NameIndex &contacts);
toolkit::NameIndex indexBasalBoundaries(const Section &s);

/// The one test of a lithology class for the grain-size vocabulary: texts are
/// compared whole and regardless of letter case.
bool isCarbonateClass(const QString &lithClass);

/// The grain sizes that go with lithology type `lithIndex`: the carbonate list
/// for a carbonate class, the clastic list for any other class and for an
/// index that names no lithology type.
const QStringList &grainSizeVocabulary(const Section &s, qint64 lithIndex);

/// Index of a grain-size name in the carbonate or clastic list chosen by the
/// lithology class (letter case ignored); -1 for "_" and the empty name, which
/// mean none; nothing for a name the list does not hold.
std::optional<qint64> findGrainSize(const Section &s, const QString &name, const QString &lithClass);
/// findGrainSize, with the list's first entry for a name it does not hold.
qint64 extractGrainSize(const Section &s, const QString &name, const QString &lithClass);

} // namespace model
