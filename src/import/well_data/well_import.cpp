#include "import/well_data/well_import.h"

#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/length_limits.h"
#include "model/type_editing.h"
#include "model/vocabularies.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/text.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace welldata {

namespace {

// What each well row gives, in the section's unit.
struct RowLengths {
    qint64 gridRow = 0;
    double top = 0;
    double thickness = 0;
    double elevation = 0;
    std::optional<double> velocity; // none: the row's velocity cell is empty
};

// Below a last top the total depth does not pass, the well's last interval
// gets this thickness, in the sheet's unit.
constexpr double kFallbackThickness = 20;

// The grid row of the first well row: the whole number of header lines,
// sign dropped.
qint64 firstWellRow(const QString &text, qint64 rowCount)
{
    const double n = std::fabs(std::trunc(toolkit::val(text)));
    return n >= double(rowCount) ? rowCount : qint64(n);
}

// Every field of the sheet is read with a point as the separator; the total
// depth also in the user's own number format, for one typed as "1250,5".
double totalDepthValue(const QString &text, const QLocale &locale)
{
    if (const auto value = toolkit::parseReal(text))
        return *value;
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(value))
        return value;
    return toolkit::val(text);
}

QString rowLabel(const WellSheet &sheet, qint64 row, double top)
{
    return QStringLiteral("row %1 (\"%2\", top %3)")
        .arg(row + 1)
        .arg(gridCell(sheet.grid, row, sheet.columns.formation))
        .arg(toolkit::decimalText(top));
}

// Thickness, elevation and velocity of every well row in the section's unit
// (the sheet's times `factor`), or why the rows give none: no row below the
// header lines, tops out of order, or numbers that s with the well could not
// store.
std::optional<std::vector<RowLengths>> rowLengths(const model::Section &s, const WellSheet &sheet,
                                                  double factor, const QLocale &locale, QString &error)
{
    const qint64 rowCount = sheet.grid.rowCount();
    const qint64 first = firstWellRow(sheet.headerLines, rowCount);
    if (first >= rowCount) {
        // Nothing to add: said, so that the user sees why and keeps the table.
        error = rowCount == 0
            ? QStringLiteral("The grid holds no rows. Paste the table of formation tops into it "
                             "first. Nothing was added.")
            : QStringLiteral("The grid holds %1 and \"# of Header Lines:\" skips %2, so no well "
                             "row is left. Enter fewer header lines. Nothing was added.")
                  .arg(rowCount == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rowCount))
                  .arg(toolkit::decimalText(std::fabs(std::trunc(toolkit::val(sheet.headerLines)))));
        return std::nullopt;
    }
    const double head = toolkit::val(sheet.wellHeadElevation);

    std::vector<RowLengths> rows;
    rows.reserve(size_t(rowCount - first));
    for (qint64 r = first; r < rowCount; ++r) {
        RowLengths row;
        row.gridRow = r;
        row.top = toolkit::val(gridCell(sheet.grid, r, sheet.columns.top));
        row.elevation = sheet.depths ? head - row.top : row.top;
        rows.push_back(row);
    }
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        RowLengths &row = rows[i];
        const RowLengths &next = rows[i + 1];
        row.thickness = sheet.depths ? next.top - row.top : row.top - next.top;
        // Equal tops are a formation the well does not hold, listed with the
        // next one's top as well reports do: an interval of no thickness.
        if (row.thickness < 0) {
            error = QStringLiteral("The top in %1 does not lie below the top in %2. The tops must "
                                   "run down the well: %3 from row to row. Nothing was added.")
                        .arg(rowLabel(sheet, next.gridRow, next.top),
                             rowLabel(sheet, row.gridRow, row.top),
                             sheet.depths ? QStringLiteral("depths growing")
                                          : QStringLiteral("elevations falling"));
            return std::nullopt;
        }
    }
    if (!rows.empty()) {
        // The last interval reaches from its top to the bottom of the well.
        RowLengths &last = rows.back();
        const double bottom = totalDepthValue(sheet.totalDepth, locale);
        if (sheet.depths)
            last.thickness = bottom > 0 && bottom > last.top ? bottom - last.top : kFallbackThickness;
        else
            last.thickness = !sheet.totalDepth.isEmpty() && bottom < last.top ? last.top - bottom
                                                                              : kFallbackThickness;
    }
    // Held to the reader's limits with the section's intervals, so that
    // what the well adds is written and read back.
    model::LengthBudget budget(s);
    for (RowLengths &row : rows) {
        row.thickness *= factor;
        row.elevation *= factor;
        if (const QString v = gridCell(sheet.grid, row.gridRow, sheet.columns.velocity); !v.isEmpty())
            row.velocity = toolkit::val(v) * factor;
        const auto problem = std::isfinite(row.elevation)
            ? budget.add(row.thickness, row.velocity.value_or(0))
            : model::LengthBudget::Problem::NotFinite;
        if (problem == model::LengthBudget::Problem::None)
            continue;
        const QString label = rowLabel(sheet, row.gridRow, row.top);
        switch (problem) {
        case model::LengthBudget::Problem::None:
            break;
        case model::LengthBudget::Problem::NotFinite:
        case model::LengthBudget::Problem::Total:
            error = QStringLiteral("The numbers in %1 are too large for a section. Nothing was added.")
                        .arg(label);
            break;
        case model::LengthBudget::Problem::Velocity:
            error = QStringLiteral("The velocity in %1 is too slow for a two-way time of the "
                                   "section's thicknesses. Nothing was added.")
                        .arg(label);
            break;
        case model::LengthBudget::Problem::TwoWayTime:
            error = QStringLiteral("The interval of %1 is too thick for a two-way time at the "
                                   "section's velocities. Nothing was added.")
                        .arg(label);
            break;
        }
        return std::nullopt;
    }
    return rows;
}

// The types of one table by name, as sameText matches names (whole text,
// letter case ignored): the first type that bears a name, found through a
// hash of its folded form, so that a well of many formations costs no more
// per row than one of few.
class TypesByName {
public:
    // `more`: how many types may be added.
    TypesByName(const std::vector<model::Lithology> &types, size_t more)
    {
        first_.reserve(qsizetype(types.size() + more));
        for (size_t i = 0; i < types.size(); ++i) {
            QString key = toolkit::nameKey(types[i].name);
            if (!first_.contains(key))
                first_.insert(std::move(key), qint64(i));
        }
    }
    std::optional<qint64> find(const QString &name) const
    {
        const auto it = first_.constFind(toolkit::nameKey(name));
        return it == first_.constEnd() ? std::nullopt : std::optional<qint64>(*it);
    }
    // For a type appended under a name find() did not find.
    void add(const QString &name, qint64 index) { first_.insert(toolkit::nameKey(name), index); }

private:
    QHash<QString, qint64> first_;
};

// The lithology type named by a well row's cell, found by name or added with
// the class, group and colour of the built-in list (a random colour for a
// name the list does not hold).
qint64 lithologyTypeNamed(model::Section &s, TypesByName &byName, const QString &name,
                          toolkit::Random &random)
{
    if (const auto found = byName.find(name))
        return *found;
    model::Lithology type;
    type.name = name;
    type.width = 50;
    model::Color listed = 0;
    model::findInMacroVovorDB(name, type.type, type.group, listed);
    type.kolor = type.type.isEmpty() ? model::randomTypeColour(random) : listed;
    const qint64 index = model::addLithologyType(s, std::move(type));
    byName.add(name, index);
    return index;
}

// The formation type of a name: the first one that bears it, else a new one
// with a random colour.
qint64 formationTypeNamed(model::Section &s, TypesByName &byName, const QString &name,
                          toolkit::Random &random)
{
    if (const auto found = byName.find(name))
        return *found;
    const qint64 index = model::addFormationType(s, name, random);
    byName.add(name, index);
    return index;
}

} // namespace

WellImport importWell(model::Section &s, const WellSheet &sheet, double now,
                      toolkit::Random &random, const QLocale &locale)
{
    WellImport result;
    const WellColumns &c = sheet.columns;
    if (!c.complete()) {
        result.error = QStringLiteral("Choose the columns that hold the formation and the top "
                                      "under \"Assign Columns\".");
        return result;
    }
    // A section that holds data keeps its unit, and the well's lengths are
    // converted into it; only an empty section takes the sheet's unit.
    const double factor = model::incomingUnitFactor(s, sheet.unit);

    // Everything that can refuse the rows is settled before the section changes.
    const auto lengths = rowLengths(s, sheet, factor, locale, result.error);
    if (!lengths)
        return result;
    model::takeIncomingUnit(s, sheet.unit);

    if (c.velocity < 0)
        s.hasVelocity = false;
    const bool hadLithologyTypes = !s.lithType.empty();
    const QString method = QStringLiteral("well data");
    TypesByName lithologies(s.lithType, lengths->size()), formations(s.FmType, lengths->size());
    // The type of rows without a lithology: the first whose name holds
    // "unspecified", sought once, as types are only appended.
    std::optional<qint64> unspecified;

    std::vector<model::interval> block; // from the base upward: the last well row first
    block.reserve(lengths->size());
    for (const RowLengths &row : *lengths) {
        const qint64 r = row.gridRow;
        model::interval iv = model::newIntervalDatedAt(now);
        // A table of formation tops says nothing of grain sizes: none, not
        // the first of the list ("clay", "mud").
        iv.GS_top = iv.GS_base = -1;
        iv.name = gridCell(sheet.grid, r, c.formation);
        if (const QString t = gridCell(sheet.grid, r, c.strike); !t.isEmpty())
            iv.strike = toolkit::val(t);
        if (const QString t = gridCell(sheet.grid, r, c.dip); !t.isEmpty())
            iv.dip = toolkit::val(t);
        if (row.velocity) {
            iv.velocity = *row.velocity;
            s.hasVelocity = true;
        }
        if (!sheet.longitude.isEmpty())
            iv.Long_base = iv.Long_top = toolkit::val(sheet.longitude);
        if (!sheet.latitude.isEmpty())
            iv.Lat_base = iv.Lat_top = toolkit::val(sheet.latitude);
        iv.thickness = row.thickness;
        iv.elevation = row.elevation;
        iv.method = method;

        // A row without a lithology takes the section's first type; a section
        // that had none gets the type of unspecified rock instead.
        const QString lithology = gridCell(sheet.grid, r, c.lithology);
        if (!lithology.isEmpty()) {
            iv.type = lithologyTypeNamed(s, lithologies, lithology, random);
        } else if (!hadLithologyTypes) {
            if (!unspecified) {
                const qint64 before = s.nLithologyTypes();
                unspecified = model::unspecifiedLithologyType(s);
                if (s.nLithologyTypes() > before)
                    lithologies.add(s.lithType.back().name, *unspecified);
            }
            iv.type = *unspecified;
        }
        if (!lithology.isEmpty() || !hadLithologyTypes)
            iv.kolor = s.lithType[size_t(iv.type)].kolor;

        // A row without a formation name has no formation.
        if (!iv.name.isEmpty()) {
            iv.FMType = formationTypeNamed(s, formations, iv.name, random);
            iv.name = s.FmType[size_t(iv.FMType)].name;
        }
        block.push_back(std::move(iv));
    }
    std::reverse(block.begin(), block.end());
    result.added = model::insertIntervalsAtBase(s, std::move(block));

    // Every interval's top moves up by the well beneath it.
    const std::vector<double> tops = model::cumulativeThicknessTops(s);
    s.intervals.changeEach([&tops, k = size_t(0)](model::interval &iv) mutable {
        iv.top = tops[++k];
        return true;
    });
    model::extrapolateVelocities(s);
    s.colorByLithology = false;
    return result;
}

} // namespace welldata
