/*
 * Turns text lines of unit name and thickness into intervals at the base of a section.
 * readUnitFile gives all the lines or nothing; insertUnits then guesses a lithology name for each
 * unit, finds or adds the type in the section, and hands the finished block over in one call.
 * Types are therefore added before the intervals that refer to them by index.
 */
#include "import/columns/unit_file.h"

#include "import/columns/column_import.h"
#include "import/columns/containing_index.h"
#include "model/interval_editing.h"
#include "model/type_editing.h"
#include "model/vocabularies.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

#include <algorithm>

namespace columns {

std::optional<std::vector<UnitLine>> readUnitFile(QStringView text)
{
    // An empty file is one empty line, which has no thickness.
    if (text.isEmpty())
        return std::nullopt;
    std::vector<UnitLine> units;
    toolkit::LineReader lines(text);
    while (!lines.atEnd()) {
        const QStringView line = lines.next();
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            return std::nullopt;
        QStringView second = line.sliced(tab + 1);
        // Cuts off the third and later fields, so "Salt", "12.5" and "x" between TABs leave just
        // "12.5" to parse.
        if (const qsizetype next = second.indexOf(u'\t'); next >= 0)
            second = second.first(next);
        const std::optional<double> thickness = toolkit::parseReal(second);
        // One bad line gives up the units already read; a blank line between others has no TAB and
        // ends the reading in the same way.
        if (!thickness)
            return std::nullopt;
        units.push_back({line.first(tab).toString(), *thickness});
    }
    return units;
}

UnitGuess guessUnitLithology(const QString &unitName)
{
    struct Word {
        const char *sought;
        const char *name;
        const char *lithClass;
    };
    // The order decides where a name holds several words.
    static const Word words[] = {
        {"Shale", "shale", "siliciclastic"},
        {"sandstone", "sandstone", "siliciclastic"},
        {"siltstone", "siltstone", "siliciclastic"},
        {"limestone", "limestone", "carbonate"},
        {"dolomite", "dolomite", "carbonate"},
        {"salt", "halite", "evaporite"},
    };
    // The table's order decides, not the place in the name: "Limestone with shale" gives shale.
    for (const Word &w : words) {
        if (unitName.contains(QLatin1String(w.sought), Qt::CaseInsensitive))
            return {QString::fromLatin1(w.name), QString::fromLatin1(w.lithClass)};
    }
    return {QStringLiteral("unspecified"), QString()};
}

qint64 insertUnits(model::Section &s, const std::vector<UnitLine> &units, double now)
{
    // A time that yields no local date leaves the default date parts; the seconds field still
    // takes `now` itself.
    const toolkit::DateParts date = toolkit::localDateParts(now).value_or(toolkit::DateParts{});
    // Types are found or added in the file's order, as the lines come.
    TypeFinder types;
    std::vector<model::interval> block;
    block.reserve(units.size());
    for (const UnitLine &unit : units) {
        const UnitGuess guess = guessUnitLithology(unit.name);
        qint64 type = types.typeContaining(s, guess.name);
        // A negative index means that no type of the section matched. After this block the index
        // is valid in either case, which the size_t casts below rely on.
        if (type < 0) {
            model::Lithology added;
            added.name = guess.name;
            // The width is not among the fields handed to this lookup, so it is set apart.
            model::findInMacroVovorDB(guess.name, added.type, added.group, added.kolor);
            added.width = model::kFallbackTypeWidth;
            type = model::addLithologyType(s, std::move(added));
        }
        model::interval iv;
        iv.type = type;
        // Width and colour are read back from the section, so a type found there passes on its own
        // values rather than the fallback ones.
        iv.weight = s.lithType[size_t(type)].width;
        iv.kolor = s.lithType[size_t(type)].kolor;
        iv.thickness = unit.thickness;
        iv.notes = unit.name;
        iv.year = date.year;
        iv.month = date.month;
        iv.day = date.day;
        iv.seconds = now;
        iv.GS_base = -1;
        iv.GS_top = -1;
        block.push_back(std::move(iv));
    }
    // The file runs from the top down; the block runs from its base up.
    std::reverse(block.begin(), block.end());
    // Lines A, B, C arrive here as C, B, A, which puts C lowest and A uppermost of the block.
    return model::insertIntervalsAtBase(s, block);
}

} // namespace columns
