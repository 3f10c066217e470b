#include "import/well_data/well_import.h"

#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/length_limits.h"
#include "model/table_budget.h"
#include "model/tops.h"
#include "model/type_editing.h"
#include "model/vocabularies.h"
#include "toolkit/huge_pages.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/text.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace welldata {

namespace {

using toolkit::quotedText;

// What each well row gives, in the section's unit.
struct RowLengths {
    qint64 gridRow = 0;
    double top = 0;
    double thickness = 0;
    double elevation = 0;
    std::optional<double> strike, dip; // none: the cell is empty or no number
    std::optional<double> velocity;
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

// The sheet's number fields, each read whole; none where the field is empty.
struct SheetNumbers {
    std::optional<double> longitude, latitude, wellHead, bottom;
};

// The sheet's number fields, or nothing and why, naming the first field
// that holds something other than one number. Like every file and paste,
// they are read with a point as the decimal separator whatever the user's
// number format: "1.250" means one thing in every field.
std::optional<SheetNumbers> readSheetNumbers(const WellSheet &sheet, QString &error)
{
    SheetNumbers numbers;
    const struct {
        const QString &text;
        const char *label;
        std::optional<double> &value;
    } fields[] = {
        {sheet.longitude, "Longitude:", numbers.longitude},
        {sheet.latitude, "Latitude:", numbers.latitude},
        {sheet.wellHeadElevation, "Elevation:", numbers.wellHead},
        {sheet.totalDepth, sheet.depths ? "Total Depth:" : "Bottom Elev:", numbers.bottom},
    };
    for (const auto &f : fields) {
        if (f.text.trimmed().isEmpty())
            continue;
        f.value = toolkit::parseReal(f.text);
        if (!f.value) {
            const QString what = toolkit::isTooLargeNumber(f.text)
                ? toolkit::kTooLargeNumber
                : QStringLiteral("not a number. Write a number with a decimal point, such as 1250.5");
            error = QStringLiteral("The field \"%1\" holds %2, which is %3. Nothing was added.")
                        .arg(QString::fromLatin1(f.label), quotedText(f.text), what);
            return std::nullopt;
        }
    }
    return numbers;
}

QString rowLabel(const WellSheet &sheet, qint64 row, double top)
{
    return QStringLiteral("row %1 (%2, top %3)")
        .arg(row + 1)
        .arg(quotedText(gridCell(sheet.grid, row, sheet.columns.formation)), toolkit::decimalText(top));
}

// Why a grid has no row below its header lines.
QString noWellRowError(const WellSheet &sheet, qint64 rowCount)
{
    // Nothing to add: said, so that the user sees why and keeps the table.
    if (rowCount == 0)
        return QStringLiteral("The grid holds no rows. Paste the table of formation tops into it "
                              "first. Nothing was added.");
    return QStringLiteral("The grid holds %1 and \"# of Header Lines:\" skips %2, so no well "
                          "row is left. Enter fewer header lines. Nothing was added.")
        .arg(rowCount == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rowCount))
        .arg(toolkit::decimalText(std::fabs(std::trunc(toolkit::val(sheet.headerLines)))));
}

// The well rows below the header lines whose top cell holds a number, with
// their strike, dip and velocity cells read whole (in the sheet's unit).
// Rows without a top are counted in result.skipped, cells that hold no
// number in result.unreadCells.
std::vector<RowLengths> readWellRows(const WellSheet &sheet, qint64 first, WellImport &result)
{
    static const QString strike = QStringLiteral("Strike"), dip = QStringLiteral("Dip"),
                         velocity = QStringLiteral("Velocity");
    const WellColumns &c = sheet.columns;
    std::vector<RowLengths> rows;
    rows.reserve(size_t(sheet.grid.rowCount() - first));
    for (qint64 r = first; r < sheet.grid.rowCount(); ++r) {
        const QString topCell = gridCell(sheet.grid, r, c.top);
        const std::optional<double> top = toolkit::parseReal(topCell);
        if (!top) {
            result.skipped.add(topCell, r + 1);
            continue;
        }
        const auto number = [&](qint64 column, const QString &field) {
            return result.unreadCells.read(field, gridCell(sheet.grid, r, column), r + 1);
        };
        RowLengths row;
        row.gridRow = r;
        row.top = *top;
        row.strike = number(c.strike, strike);
        row.dip = number(c.dip, dip);
        row.velocity = number(c.velocity, velocity);
        rows.push_back(row);
    }
    return rows;
}

// Each row's thickness down to the next top, and the last one's down to the
// bottom of the well; false and why when the tops do not run down the well.
bool setThicknesses(std::vector<RowLengths> &rows, const WellSheet &sheet, const SheetNumbers &numbers,
                    QString &error)
{
    const double head = numbers.wellHead.value_or(0);
    for (RowLengths &row : rows)
        row.elevation = sheet.depths ? head - row.top : row.top;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        RowLengths &row = rows[i];
        const RowLengths &next = rows[i + 1];
        row.thickness = sheet.depths ? next.top - row.top : row.top - next.top;
        // Equal tops are a formation the well does not hold, listed with the
        // next one's top as well reports do: an interval of no thickness.
        if (row.thickness < 0) {
            error = QStringLiteral("The top in %1 does not lie below the top in %2. The tops must "
                                   "run down the well: %3 from row to row. Nothing was added.")
                        .arg(rowLabel(sheet, next.gridRow, next.top), rowLabel(sheet, row.gridRow, row.top),
                             sheet.depths ? QStringLiteral("depths growing")
                                          : QStringLiteral("elevations falling"));
            return false;
        }
    }
    // The last interval reaches from its top to the bottom of the well.
    RowLengths &last = rows.back();
    const double bottom = numbers.bottom.value_or(0);
    if (sheet.depths)
        last.thickness = bottom > 0 && bottom > last.top ? bottom - last.top : kFallbackThickness;
    else
        last.thickness = numbers.bottom && bottom < last.top ? last.top - bottom : kFallbackThickness;
    return true;
}

// The rows' lengths and velocities in the section's unit (the sheet's times
// `factor`), held to the reader's limits with the section's intervals, so
// that what the well adds is written and read back; false and why when a
// row's numbers could not be.
bool holdToLimits(const model::Section &s, std::vector<RowLengths> &rows, const WellSheet &sheet,
                  double factor, QString &error)
{
    model::LengthBudget budget(s);
    for (RowLengths &row : rows) {
        row.thickness *= factor;
        row.elevation *= factor;
        if (row.velocity)
            *row.velocity *= factor;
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
        return false;
    }
    return true;
}

// Thickness, elevation and velocity of every well row that has a top, in
// the section's unit, or nothing and why: no row below the header lines or
// none with a top, tops out of order, or numbers that s with the well could
// not store.
std::optional<std::vector<RowLengths>> wellRows(const model::Section &s, const WellSheet &sheet,
                                                const SheetNumbers &numbers, double factor,
                                                WellImport &result)
{
    const qint64 rowCount = sheet.grid.rowCount();
    const qint64 first = firstWellRow(sheet.headerLines, rowCount);
    if (first >= rowCount) {
        result.error = noWellRowError(sheet, rowCount);
        return std::nullopt;
    }
    std::vector<RowLengths> rows = readWellRows(sheet, first, result);
    if (rows.empty()) {
        result.error = result.skipped.tooLarge.count == 0
            ? QStringLiteral("No well row holds a top that is a number (%1). Nothing was added.")
                  .arg(importreport::rowNumbers(result.skipped.noNumber))
            : QStringLiteral("No well row holds a top that can be used: %1. Nothing was added.")
                  .arg(result.skipped.why());
        return std::nullopt;
    }
    if (!setThicknesses(rows, sheet, numbers, result.error)
        || !holdToLimits(s, rows, sheet, factor, result.error))
        return std::nullopt;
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

// A type table as the well leaves it: the section's types, then those the
// well appends, kept apart until the section changes.
class GrowingTypes {
public:
    explicit GrowingTypes(const std::vector<model::Lithology> &kept)
        : kept_(kept)
    {}
    const model::Lithology &operator[](qint64 i) const
    {
        return size_t(i) < kept_.size() ? kept_[size_t(i)] : added[size_t(i) - kept_.size()];
    }
    qint64 size() const { return qint64(kept_.size() + added.size()); }
    qint64 append(model::Lithology type)
    {
        added.push_back(std::move(type));
        return size() - 1;
    }

    std::vector<model::Lithology> added;

private:
    const std::vector<model::Lithology> &kept_;
};

// The lithology type named by a well row's cell, found by name or added with
// the class, group and colour of the built-in list (a random colour for a
// name the list does not hold).
qint64 lithologyTypeNamed(GrowingTypes &types, TypesByName &byName, const QString &name,
                          toolkit::Random &random)
{
    if (const auto found = byName.find(name))
        return *found;
    model::Lithology type;
    type.name = name;
    type.width = model::kFallbackTypeWidth;
    model::Color listed = 0;
    model::findInMacroVovorDB(name, type.type, type.group, listed);
    type.kolor = type.type.isEmpty() ? model::randomTypeColour(random) : listed;
    const qint64 index = types.append(std::move(type));
    byName.add(name, index);
    return index;
}

// The formation type of a name: the first one that bears it, else a new one
// with a random colour.
qint64 formationTypeNamed(GrowingTypes &types, TypesByName &byName, const QString &name,
                          toolkit::Random &random)
{
    if (const auto found = byName.find(name))
        return *found;
    const qint64 index = types.append(model::newFormationType(name, random));
    byName.add(name, index);
    return index;
}

} // namespace

namespace {

// Makes the interval of each well row, finding or adding its lithology and
// formation types by name; the types added are kept apart from the section.
class WellIntervalMaker {
public:
    WellIntervalMaker(const model::Section &s, const WellSheet &sheet, const SheetNumbers &numbers,
                      double now, toolkit::Random &random, size_t rows)
        : sheet_(sheet)
        , numbers_(numbers)
        , now_(now)
        , random_(random)
        , hadLithologyTypes_(!s.lithType.empty())
        , lithologies_(s.lithType)
        , formations_(s.FmType)
        , lithologyNames_(s.lithType, rows)
        , formationNames_(s.FmType, rows)
    {}

    model::interval make(const RowLengths &row)
    {
        model::interval iv = model::newIntervalDatedAt(now_);
        // A table of formation tops says nothing of grain sizes: none, not
        // the first of the list ("clay", "mud").
        iv.GS_top = iv.GS_base = -1;
        iv.strike = row.strike.value_or(0);
        iv.dip = row.dip.value_or(0);
        if (row.velocity) {
            iv.velocity = *row.velocity;
            hasVelocity = true;
        }
        // Every interval of the well shares the well head's position.
        if (numbers_.longitude)
            iv.Long_base = iv.Long_top = *numbers_.longitude;
        if (numbers_.latitude)
            iv.Lat_base = iv.Lat_top = *numbers_.latitude;
        iv.thickness = row.thickness;
        iv.elevation = row.elevation;
        iv.method = QStringLiteral("well data");
        setLithologyType(iv, gridCell(sheet_.grid, row.gridRow, sheet_.columns.lithology));
        setFormationType(iv, gridCell(sheet_.grid, row.gridRow, sheet_.columns.formation));
        return iv;
    }

    std::vector<model::Lithology> &addedLithologies() { return lithologies_.added; }
    std::vector<model::Lithology> &addedFormations() { return formations_.added; }
    bool hasVelocity = false; // a row gave a velocity

private:
    // A row without a lithology takes the section's first type; a section
    // that had none gets the type of unspecified rock instead.
    void setLithologyType(model::interval &iv, const QString &lithology)
    {
        if (!lithology.isEmpty()) {
            iv.type = lithologyTypeNamed(lithologies_, lithologyNames_, lithology, random_);
        } else if (!hadLithologyTypes_) {
            // Sought once, as types are only appended.
            if (!unspecified_)
                unspecified_ = unspecifiedType();
            iv.type = *unspecified_;
        }
        if (!lithology.isEmpty() || !hadLithologyTypes_)
            iv.kolor = lithologies_[iv.type].kolor;
    }

    // The first type of unspecified rock, added when there is none (as
    // model::unspecifiedLithologyType).
    qint64 unspecifiedType()
    {
        for (qint64 i = 0; i < lithologies_.size(); ++i)
            if (model::isUnspecifiedLithology(lithologies_[i]))
                return i;
        const qint64 index = lithologies_.append(model::unspecifiedLithology());
        lithologyNames_.add(lithologies_[index].name, index);
        return index;
    }

    // A row without a formation name has no formation.
    void setFormationType(model::interval &iv, const QString &name)
    {
        iv.name = name;
        if (!iv.name.isEmpty()) {
            iv.FMType = formationTypeNamed(formations_, formationNames_, iv.name, random_);
            iv.name = formations_[iv.FMType].name;
        }
    }

    const WellSheet &sheet_;
    const SheetNumbers &numbers_;
    const double now_;
    toolkit::Random &random_;
    const bool hadLithologyTypes_;
    GrowingTypes lithologies_, formations_;
    TypesByName lithologyNames_, formationNames_;
    std::optional<qint64> unspecified_;
};

} // namespace

std::optional<PreparedWell> prepareWell(model::Section &s, const WellSheet &sheet, double now,
                                        toolkit::Random &random, WellImport &result)
{
    if (!sheet.columns.complete()) {
        result.error = QStringLiteral("Choose the columns that hold the formation and the top "
                                      "under \"Assign Columns\".");
        return std::nullopt;
    }
    // Everything that can refuse the rows is settled before the section changes.
    const std::optional<SheetNumbers> numbers = readSheetNumbers(sheet, result.error);
    if (!numbers)
        return std::nullopt;
    // A section that holds data keeps its unit, and the well's lengths are
    // converted into it; only an empty section takes the sheet's unit.
    const double factor = model::incomingUnitFactor(s, sheet.unit);
    const auto rows = wellRows(s, sheet, *numbers, factor, result);
    if (!rows)
        return std::nullopt;
    PreparedWell well;
    if (model::takesIncomingUnit(s))
        well.unit = sheet.unit;

    // From the base upward: the last well row first. On huge pages, as the
    // section's own large arrays: a well of 100,000 rows makes 34 MB of
    // intervals here, more than the C library keeps for reuse, so every
    // import takes that memory fresh from the system, in 4 KiB pages it
    // would cost 8,000 page faults.
    well.block.reserve(rows->size());
    WellIntervalMaker maker(s, sheet, *numbers, now, random, rows->size());
    // Types are added in the order of the rows.
    for (const RowLengths &row : *rows)
        well.block.push_back(maker.make(row));
    std::reverse(well.block.begin(), well.block.end());
    // What the rows add to the saved table, with the types they bring: the
    // section must still be one that File > Open reads back.
    {
        model::Section tables;
        tables.lithType = s.lithType;
        tables.lithType.insert(tables.lithType.end(), maker.addedLithologies().begin(),
                               maker.addedLithologies().end());
        tables.FmType = s.FmType;
        tables.FmType.insert(tables.FmType.end(), maker.addedFormations().begin(),
                             maker.addedFormations().end());
        tables.baseBoundaryTypes = s.baseBoundaryTypes;
        tables.GrainSzCarb = s.GrainSzCarb;
        tables.GrainSzClastics = s.GrainSzClastics;
        well.after = model::tableSize(s);
        for (const model::interval &iv : well.block)
            well.after += model::intervalRowSize(tables, iv);
    }
    if (const auto tooLarge = model::tooLargeToReadBack(well.after, QStringLiteral("Nothing was added."))) {
        result.error = *tooLarge;
        return std::nullopt;
    }
    well.lithologies = std::move(maker.addedLithologies());
    well.formations = std::move(maker.addedFormations());
    well.hasVelocity = sheet.columns.velocity >= 0 && (s.hasVelocity || maker.hasVelocity);

    // Every interval's top moves up by the well beneath it: the tops of the
    // block's heights followed by the section's.
    {
        std::vector<double> heights;
        heights.reserve(well.block.size() + s.intervals.size());
        for (const model::interval &iv : well.block)
            heights.push_back(std::isfinite(iv.thickness) ? iv.thickness : 0.0);
        const std::vector<double> kept = model::intervalHeights(s, false);
        heights.insert(heights.end(), kept.begin(), kept.end());
        well.tops = model::Tops(heights).toVector();
    }

    // Room for what the commit adds, so that it allocates nothing.
    s.lithType.reserve(s.lithType.size() + well.lithologies.size());
    s.filterIntervals.reserve(s.lithType.size() + well.lithologies.size());
    s.FmType.reserve(s.FmType.size() + well.formations.size());
    well.samples = model::sampleMove(s, 1);
    s.intervals.makeRoom(well.block.size());
    return well;
}

qint64 commitWell(model::Section &s, PreparedWell &well) noexcept
{
    if (well.unit)
        s.units = *well.unit;
    s.hasVelocity = well.hasVelocity;
    for (model::Lithology &type : well.lithologies)
        model::addLithologyType(s, std::move(type));
    for (model::Lithology &type : well.formations)
        s.FmType.push_back(std::move(type));
    const qint64 added = model::insertIntervalsAtBase(s, well.block, well.samples);
    s.intervals.changeEach([&tops = well.tops, k = size_t(0)](model::interval &iv) mutable {
        iv.top = tops[++k];
        return true;
    });
    model::extrapolateVelocities(s);
    s.colorByLithology = false;
    model::keepTableSize(s, well.after);
    return added;
}

WellImport importWell(model::Section &s, const WellSheet &sheet, double now, toolkit::Random &random,
                      const std::function<void()> &beforeChange)
{
    WellImport result;
    std::optional<PreparedWell> well = prepareWell(s, sheet, now, random, result);
    if (!well)
        return result;
    if (beforeChange)
        beforeChange();
    result.added = commitWell(s, *well);
    return result;
}

QString wellReport(const WellImport &result)
{
    QStringList parts;
    parts << result.skipped.report(QStringLiteral("not added"), QStringLiteral("top"));
    if (!result.unreadCells.empty())
        parts << result.unreadCells.report();
    return parts.join(u'\n');
}

} // namespace welldata
