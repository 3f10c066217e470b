#include "io/section_table/section_table_reader.h"

#include "import/import_report.h"
#include "model/computations.h"
#include "model/latlon_utm.h"
#include "model/sample_editing.h"
#include "model/table_budget.h"
#include "model/tops.h"
#include "model/vocabularies.h"
#include "toolkit/control_chars.h"
#include "toolkit/dates.h"
#include "toolkit/name_index.h"
#include "toolkit/numbers.h"
#include "toolkit/open_file.h"
#include "toolkit/text.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sectiontable {

// ---- cells ----------------------------------------------------------------------

namespace {

// Plain decimals of up to 15 digits ("1600.5", "-105.1", "2000"), most of
// the cells of a table: the digits and the power of ten are both exact in a
// double, so one division gives the correctly rounded value. The value goes
// to `out` and the answer is a plain bool: a std::optional<double> handed
// back and copied stalls on every cell (its two halves are stored apart and
// read back as one).
bool plainDecimal(QStringView s, double &out)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char16_t *p = s.utf16();
    const char16_t *const end = p + s.size();
    const bool negative = p != end && *p == u'-';
    p += negative;
    // The whole digits, then the decimals: one test per character. Too many
    // digits wrap the sum, which is then not used.
    quint64 m = 0;
    const char16_t *const whole = p;
    for (; p != end && char16_t(*p - u'0') <= 9; ++p)
        m = m * 10 + quint64(*p - u'0');
    qsizetype digits = p - whole;
    qsizetype decimals = 0;
    if (p != end && *p == u'.') {
        const char16_t *const fraction = ++p;
        for (; p != end && char16_t(*p - u'0') <= 9; ++p)
            m = m * 10 + quint64(*p - u'0');
        decimals = p - fraction;
        digits += decimals;
    }
    if (p != end || digits == 0 || digits > 15)
        return false;
    double v = double(m);
    if (decimals > 0)
        v /= kPow10[decimals];
    out = negative ? -v : v;
    return true;
}

// Numbers as written in files: C locale, finite. Plain decimals are read
// here, everything else by the toolkit's strict reading.
bool toReal(QStringView s, double &out)
{
    if (plainDecimal(s, out))
        return true;
    const std::optional<double> v = toolkit::parseReal(s);
    if (v)
        out = *v;
    return v.has_value();
}

// Whole numbers as written in files. Plain ones ("2016", "-3", "05"), every
// whole number of a table the program wrote, are read here; everything else
// (blanks around, a "+", more digits) by the toolkit's strict reading.
bool toInteger(QStringView s, qint64 &out)
{
    const qsizetype n = s.size();
    const bool negative = n > 0 && s[0] == u'-';
    const qsizetype first = negative ? 1 : 0;
    if (n > first && n - first <= 18) {
        qint64 v = 0;
        qsizetype i = first;
        for (; i < n; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            v = v * 10 + (c - u'0');
        }
        if (i == n) {
            out = negative ? -v : v;
            return true;
        }
    }
    const std::optional<qint64> v = toolkit::parseInteger(s);
    if (v)
        out = *v;
    return v.has_value();
}

bool isNone(QStringView s) { return s.isEmpty() || s == u"_"; }

// Whether two short texts hold the same characters.
bool sameChars(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.utf16(), a.utf16() + a.size(), b.utf16());
}

// A sample row of 14 fields has no "Type"; no row of either table is shorter.
constexpr size_t kShortestRow = size_t(samplecol::Count - 1);

// A cell quoted for a message: long cells are cut, so that a message box
// stays readable whatever the file holds.
QString quotedCell(QStringView cell)
{
    // More than the message reads, so that a long cell is still cut, and no
    // copy of a cell of megabytes.
    return toolkit::quotedText(cell.left(2 * toolkit::kShownInMessage + 1).toString());
}

// RRRGGGBBB: exactly nine ASCII digits, each group clamped to 255, opaque.
std::optional<model::Color> toColour(QStringView s)
{
    if (s.size() != 9)
        return std::nullopt;
    int g[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        int v = 0;
        for (int j = 0; j < 3; ++j) {
            const char16_t c = s[k * 3 + j].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            v = v * 10 + int(c - u'0');
        }
        g[k] = std::min(v, 255);
    }
    return model::makeColor(g[0], g[1], g[2]);
}

// "H:MM:SS" or "H:MM", one or two ASCII digits each.
std::optional<QTime> toTimeOfDay(QStringView s)
{
    const auto seconds = toolkit::secondsOfDayFromText(s);
    if (!seconds)
        return std::nullopt;
    return QTime::fromMSecsSinceStartOfDay(*seconds * 1000);
}

QString withLineFeeds(QStringView s)
{
    QString out = s.toString();
    out.replace(u'|', u'\n');
    return out;
}

// Local time to seconds since 1970. Most rows of a table share a few dates,
// and converting through the time zone is slow, so the zone offset of each
// date is kept while it is the same all day long.
class LocalSeconds {
public:
    double operator()(const QDate &date, const QTime &time)
    {
        const qint64 jd = date.toJulianDay();
        if (jd != lastDay_) {
            auto it = offsets_.find(jd);
            if (it == offsets_.end()) {
                const int start = QDateTime(date, QTime(0, 0)).offsetFromUtc();
                const int end = QDateTime(date, QTime(23, 59, 59)).offsetFromUtc();
                it = offsets_.emplace(jd, start == end ? std::optional<int>(start) : std::nullopt).first;
            }
            lastDay_ = jd;
            lastOffset_ = it->second;
        }
        if (lastOffset_) {
            constexpr qint64 kUnixEpochJulianDay = 2440588;
            return double((jd - kUnixEpochJulianDay) * 86400 + time.msecsSinceStartOfDay() / 1000
                          - *lastOffset_);
        }
        // A day on which the clocks change: let the time zone decide.
        QDateTime dt(date, time);
        if (!dt.isValid())
            dt = QDateTime(date, QTime(0, 0)).addSecs(time.msecsSinceStartOfDay() / 1000);
        return double(dt.toSecsSinceEpoch());
    }

private:
    // Not a QHash, nor below: a QHash insertion that runs out of memory ends
    // the program (it inserts under noexcept), where a read is to be refused.
    std::unordered_map<qint64, std::optional<int>> offsets_;
    qint64 lastDay_ = std::numeric_limits<qint64>::min();
    std::optional<int> lastOffset_;
};

QString plainText(QStringView s) { return s.toString(); }

// Cells that repeat from row to row (a method, a time, a type, a note) share
// one string instead of allocating their own: each string a row keeps is
// memory the read takes, and for a table read first in a session that is
// fresh pages from the system, which cost more than the reading of the cell.
// The cell met last is compared as the file has it (a view into the text,
// which outlives the read), before any conversion.
class SharedText {
public:
    explicit SharedText(QString (*convert)(QStringView) = plainText)
        : convert_(convert)
    {}
    const QString &operator()(QStringView cell)
    {
        if (!(lastCell_.size() == cell.size() && lastCell_ == cell)) {
            last_ = convert_(cell);
            lastCell_ = cell;
        }
        return last_;
    }

private:
    QString (*convert_)(QStringView);
    QStringView lastCell_;
    QString last_;
};

// The optional section name line and the header line, read from the start
// of a text.
TableHead readHead(toolkit::LineReader &lines)
{
    TableHead head;
    QStringView first = lines.next();
    if (first.startsWith(u"Section Name:", Qt::CaseInsensitive)) {
        const qsizetype tab = first.indexOf(u'\t');
        QStringView name;
        if (tab >= 0) {
            name = first.sliced(tab + 1);
            const qsizetype end = name.indexOf(u'\t');
            if (end >= 0)
                name = name.first(end);
        }
        head.sectionName = name == u"_" ? QString() : name.toString();
        first = lines.next();
    }
    head.version = dataFileVersion(first, &head.unit);
    return head;
}

// Why a line where the header should stand is refused. A text saved as
// UTF-16 without its byte-order mark reads as characters with NULs between.
QString notHeaderLine(QStringView line)
{
    QString why = QStringLiteral("this is not the header line of a section data table");
    if (toolkit::mayBeUtf16WithoutMark(line))
        why += QStringLiteral("; the text may be UTF-16 without its byte-order mark");
    return why;
}

// Every version reads its columns up to "Width" or "Grain Size Base".
size_t intervalRowFields(int version) { return size_t(intervalColumnCount(version == 1 ? 1 : 2)); }

// A line of the interval or sample table too short to be one of its rows.
struct ShortLine {
    qint64 line = 0;
    qint64 fields = 0;
    bool inSamples = false;
};

QString shortLineReason(const ShortLine &l, int version)
{
    if (l.inSamples)
        return QStringLiteral("the row has %1 fields; a sample row needs at least %2")
            .arg(l.fields)
            .arg(kShortestRow);
    return QStringLiteral("the row has %1 fields; an interval row needs at least %2")
        .arg(l.fields)
        .arg(intervalRowFields(version));
}

// ---- lines and fields, as the reading and its count both walk them ------------------

// The line from `at`: calls `tab(k)` for each TAB in it, and returns where
// it ends (its LF or CR, or `n`). Lines end as toolkit::LineReader ends
// them: at LF, CRLF or a lone CR, mixed too. Sixteen characters are looked
// at a time (toolkit::forEachControlChar).
template <typename Char, typename Tab>
qsizetype walkLine(const Char *d, qsizetype at, qsizetype n, Tab &&tab)
{
    return toolkit::forEachControlChar(d, at, n, [&](qsizetype k) {
        if (d[k] == Char('\t')) {
            tab(k);
            return false;
        }
        return d[k] == Char('\n') || d[k] == Char('\r');
    });
}

// Where the line after the one that ends at `end` (walkLine) starts: past
// its line end, a CRLF being one. A line end at the very end of the text
// starts no further line.
template <typename Char>
qsizetype nextLineStart(const Char *d, qsizetype end, qsizetype n)
{
    if (end >= n)
        return n;
    return end + ((d[end] == Char('\r') && end + 1 < n && d[end + 1] == Char('\n')) ? 2 : 1);
}

// The sample IDs of an interval row's "Samples" cell, as the reading keeps
// them: none for "_" or an empty cell, else each piece between its "; "
// (empty ones too), handed to `id` in turn. Returns how many.
template <typename Char, typename Id>
qint64 forEachSampleId(std::basic_string_view<Char> cell, Id &&id)
{
    if (cell.empty() || (cell.size() == 1 && cell[0] == Char('_')))
        return 0;
    static constexpr Char kSeparator[2] = {Char(';'), Char(' ')};
    const std::basic_string_view<Char> separator(kSeparator, 2);
    qint64 count = 0;
    for (size_t from = 0;; ++count) {
        const size_t at = cell.find(separator, from);
        id(cell.substr(from, at == cell.npos ? cell.npos : at - from));
        if (at == cell.npos)
            return count + 1;
        from = at + 2;
    }
}

std::u16string_view u16View(QStringView v) { return std::u16string_view(v.utf16(), size_t(v.size())); }

// One reading of a table, in the steps of run().
class TableReader {
public:
    // `counted` is the text's count (countTable): its lines bound the rows,
    // for which room is made up front.
    TableReader(QStringView text, const model::Section &current, ReadMode mode,
                const model::TableSize &counted)
        : text_(text)
        , lines_(text)
        , current_(current)
        , mode_(mode)
        , intervalLines_(counted.intervalLines)
        , lineBound_(counted.intervalLines + counted.sampleLines)
    {
    }

    ReadOutcome run();

    // What Save Data may write in the cells of the rows read that a
    // section's size charges at their longest (model::savedcells), beyond
    // what the table holds there: a section read is kept at the size of its
    // text and this.
    qint64 savedCellsBeyondText() const { return savedCellsBeyond_; }

private:
    // ---- the steps of a reading
    bool readHeadLines();
    void prepareSection();
    bool readRows();
    bool acceptLinesNotRead();
    bool finishSection();

    // ---- rows
    bool readIntervalRow();
    bool readIntervalFields(model::interval &iv);
    bool readLithologyType(model::interval &iv);
    bool readMeasurements(model::interval &iv);
    bool readDate(model::interval &iv);
    void readSamplesNotesAndMethod(model::interval &iv);
    void projectBasePosition(model::interval &iv);
    void readContactAndGrainSizes(model::interval &iv);
    bool readFormationAndVelocity(model::interval &iv);
    bool readFormationType(model::interval &iv, model::Color colour);
    bool stackOnTop(model::interval &iv);
    bool readSampleRow();
    bool placeSample(model::Sample &s);
    QString sampleId(qint64 intervalNumber) const;
    // Names the row's line when a cell from `from` to before `to` holds
    // more than blanks; with `markerIsEmpty`, more than the "_" of no value.
    void noteCellsNotRead(size_t from, size_t to, bool markerIsEmpty = false);

    // ---- lines that are not rows
    bool isShortLine() const
    {
        return fields_.size() < (inSamples_ ? kShortestRow : intervalRowFields(version_));
    }
    void noteShortLine();
    bool refuseShortLine(const ShortLine &l)
    {
        return refuse(ReadError::BadRow, l.line, shortLineReason(l, version_));
    }

    // ---- failures
    bool refuse(ReadError error, qint64 line, const QString &reason, bool dependsOnMode = false)
    {
        failure_ = {error, line, reason, dependsOnMode};
        return false;
    }
    bool fail(const QString &reason) { return refuse(ReadError::BadRow, line_, reason); }
    // A failure that comes from what the section makes of a cell, not from
    // its text: the same table may read in the other mode.
    bool failInMode(const QString &reason) { return refuse(ReadError::BadRow, line_, reason, true); }
    // The reasons name the cell as the user knows it and quote what it holds.
    bool failCell(int column, const char *what, const QString &problem)
    {
        return fail(QStringLiteral("the %1 %2 %3")
                        .arg(QLatin1String(what), quotedCell(fields_[size_t(column)]), problem));
    }

    // ---- lines and cells
    // The next line after pos_, split at its TABs into fields_, in one walk
    // over its characters that finds the TABs and the line end alike. Lines
    // end as toolkit::LineReader ends them: at LF, CRLF or a lone CR, and a
    // line end at the very end of the text starts no further line. False
    // once the text has ended; an empty line gives one empty field.
    bool nextLine()
    {
        const qsizetype n = text_.size();
        if (pos_ >= n)
            return false;
        ++line_;
        fields_.clear();
        const char16_t *d = text_.utf16();
        qsizetype start = pos_;
        const qsizetype i = walkLine(d, pos_, n, [&](qsizetype at) {
            fields_.push_back(text_.sliced(start, at - start));
            start = at + 1;
        });
        fields_.push_back(text_.sliced(start, i - start));
        pos_ = nextLineStart(d, i, n);
        return true;
    }
    bool real(int column, const char *what, double &out)
    {
        const QStringView cell = fields_[size_t(column)];
        if (toReal(cell, out))
            return true;
        return failCell(column, what,
                        toolkit::isTooLargeNumber(cell) ? QStringLiteral("is ") + toolkit::kTooLargeNumber
                                                        : QStringLiteral("is not a number"));
    }
    bool optionalReal(int column, const char *what, double &out)
    {
        return isNone(fields_[size_t(column)]) || real(column, what, out);
    }
    bool integer(int column, const char *what, qint64 &out)
    {
        return toInteger(fields_[size_t(column)], out) || failCell(column, what, "is not a whole number");
    }
    // The refusal of a thickness, on the line read last, that no velocity
    // gives a two-way time.
    QString noTwoWayTimeText() const
    {
        return QStringLiteral("the thickness %1 is too large for a two-way time")
            .arg(quotedCell(fields_[intervalcol::Thickness]));
    }
    // A value that the conversion into the section's unit took out of range,
    // told in the words the palette uses for a conversion of the section.
    bool finite(double v, int column, const char *what, bool perSecond = false)
    {
        if (std::isfinite(v))
            return true;
        failCell(column, what, model::tooLargeIn(sec_.units, perSecond));
        failure_.dependsOnMode = true;
        return false;
    }

    // A line of TABs and blanks alone: how a spreadsheet saves or copies an
    // empty row among wider ones. It is a blank line, not a row whose cells
    // are bad.
    bool blankRow() const
    {
        return std::all_of(fields_.begin(), fields_.end(),
                           [](QStringView f) { return f.trimmed().isEmpty(); });
    }

    bool atSampleHeader() const
    {
        return isSampleHeader(fields_[samplecol::SampleID],
                              fields_.size() > 1 ? fields_[samplecol::IntervalNumber] : QStringView());
    }

    void indexLithologyTypes()
    {
        lithIndex_.build(sec_.lithType, [](const model::Lithology &l) { return QStringView(l.name); });
    }

    QStringView text_;
    toolkit::LineReader lines_; // the head's lines
    qsizetype pos_ = 0;         // where the rows' next line starts
    qint64 line_ = 0;           // 1-based line of the text that nextLine() gave last
    const model::Section &current_;
    ReadMode mode_;
    model::Section sec_;
    ReadResult result_;
    ReadFailure failure_;
    std::vector<QStringView> fields_;
    int version_ = 0;
    qint64 intervalLines_;     // at least the number of lines up to the sample header
    qint64 lineBound_;         // at least the number of lines of the text
    double factor_ = 1.0;      // table unit -> section unit
    model::Tops::Running top_; // thickness-only: a top is a length even while the plot shows time
    double oldHeight_ = 0.0;   // height of the old section, for appended samples
    double columnSize_ = 0.0;  // the sum of the sizes of the thicknesses, old and read
    // Whether the sample placeSample placed last stands on its base, and
    // what sums a base and a height within for it.
    bool placedOnBase_ = false;
    model::SampleMover onBase_{0};
    qint64 intervalsBefore_ = 0;
    qint64 samplesBefore_ = 0;
    bool inSamples_ = false; // past the sample header
    // The first row's thickness that no velocity gives a two-way time: its
    // line and the refusal that names it.
    std::optional<std::pair<qint64, QString>> timelessThickness_;
    // Lines too short to be rows: the first of all, how many, and the first
    // since the last row of its table, which a further row of that table
    // shows to be a row cut short.
    std::optional<ShortLine> firstShort_, pendingShort_;
    qint64 shortLines_ = 0;
    // The first interval row of a table brings its own lithology types into
    // a section that has (or, replaced, keeps) no intervals.
    bool freshLithologyTypes_ = false;
    toolkit::NameIndex lithIndex_, fmIndex_, sampleTypeIndex_, contactIndex_;
    SharedText method_, contact_, formation_, sampleTime_, sampleType_;
    SharedText notes_{withLineFeeds}, description_{withLineFeeds};
    QString lastContact_;
    std::optional<qint64> lastContactIndex_;
    struct GrainSizeMemo {
        QString text, lithClass;
        std::optional<qint64> index;
    };
    std::vector<GrainSizeMemo> grainSizes_;
    std::unordered_map<QString, size_t> unknownGrainSizeAt_; // the entry of a text in result_
    // The index of a grain size among those of a lithology class: none (-1)
    // for "_" or an empty cell, and for a text the class does not know,
    // whose line the result names.
    qint64 grainSize(QStringView text, const QString &lithClass)
    {
        std::optional<qint64> index;
        // Cells of a few characters and a class that is mostly the same
        // string as last time: compared in place, without a call per test.
        const auto memo = std::find_if(grainSizes_.begin(), grainSizes_.end(), [&](const GrainSizeMemo &m) {
            return sameChars(m.text, text)
                && (m.lithClass.constData() == lithClass.constData() ? m.lithClass.size() == lithClass.size()
                                                                     : m.lithClass == lithClass);
        });
        if (memo != grainSizes_.end()) {
            index = memo->index;
        } else {
            const QString t = text.toString();
            index = model::findGrainSize(sec_, t, lithClass);
            if (grainSizes_.size() < 64)
                grainSizes_.push_back({t, lithClass, index});
        }
        if (index)
            return *index;
        noteUnknownGrainSize(text);
        return -1;
    }
    void noteUnknownGrainSize(QStringView text)
    {
        const QString t = text.toString();
        auto at = unknownGrainSizeAt_.find(t);
        if (at == unknownGrainSizeAt_.end()) {
            at = unknownGrainSizeAt_.emplace(t, result_.unknownGrainSizes.size()).first;
            result_.unknownGrainSizes.push_back({t, {}});
        }
        // Both grain sizes of a row may hold the text: the line is named once,
        // and counted once among the lines of the texts a message names not.
        result_.unknownGrainSizes[at->second].lines.add(line_);
        if (at->second >= importreport::kTextsNamed)
            result_.moreGrainSizeLines.add(line_);
    }
    LocalSeconds localSeconds_;
    qint64 savedCellsBeyond_ = 0;
    // Charges the cell of `column` (none past the row's end) at `longest`.
    void chargeAtLongest(size_t column, qint64 longest) { chargeAtLongest(column, column, longest); }
    // The same for the cells from `first` to `last` together.
    void chargeAtLongest(size_t first, size_t last, qint64 longest)
    {
        qint64 held = 0;
        for (size_t c = first; c <= last && c < fields_.size(); ++c)
            held += fields_[c].size();
        savedCellsBeyond_ += std::max<qint64>(0, longest - held);
    }
};

// ---- the steps of a reading --------------------------------------------------------

ReadOutcome TableReader::run()
{
    ReadOutcome outcome;
    if (!readHeadLines()) {
        outcome.failure = failure_;
        return outcome;
    }
    prepareSection();
    if (!readRows() || !acceptLinesNotRead() || !finishSection()) {
        outcome.failure = failure_;
        return outcome;
    }
    result_.section = std::move(sec_);
    outcome.result = std::move(result_);
    return outcome;
}

// The optional section name line, then the header line, which must be one
// of the twelve.
bool TableReader::readHeadLines()
{
    TableHead head = readHead(lines_);
    result_.sectionName = std::move(head.sectionName);
    result_.tableUnit = std::move(head.unit);
    version_ = head.version;
    if (version_ < 1) {
        if (text_.trimmed().isEmpty())
            return refuse(ReadError::NotATable, 0, QStringLiteral("there is nothing in it"));
        return refuse(ReadError::NotATable, lines_.lineNumber(),
                      notHeaderLine(toolkit::LineReader(text_).next()));
    }
    result_.version = version_;
    return true;
}

// The scratch section: the current one emptied (Replace) or kept to stand
// on (Append), in the unit the rows are read into, with its type lists
// indexed and room for the rows.
void TableReader::prepareSection()
{
    sec_ = current_;
    if (mode_ == ReadMode::Replace) {
        sec_.intervals.clear();
        sec_.samples.clear();
        // Whether the section has velocities follows from the table that
        // replaces it: a flag left over from the old section would give a
        // column of two-way times that are all 0.
        sec_.hasVelocity = false;
        sec_.units = result_.tableUnit;
    } else {
        intervalsBefore_ = current_.nIntervals();
        top_ = model::Tops::Running(size_t(intervalsBefore_), [this](size_t k) {
            const double thickness = current_.intervalAt(qint64(k)).thickness;
            columnSize_ += std::abs(thickness);
            return thickness;
        });
        oldHeight_ = top_.top();
        factor_ = model::takeIncomingUnit(sec_, result_.tableUnit);
    }
    result_.intervalsBefore = intervalsBefore_;
    samplesBefore_ = sec_.nSamples();
    // The table's types take the place of those of a section without
    // intervals, which none uses, only once a row uses them: a table of
    // samples alone keeps them.
    freshLithologyTypes_ = sec_.intervals.empty();

    indexLithologyTypes();
    fmIndex_.build(sec_.FmType, [](const model::Lithology &l) { return QStringView(l.name); });
    contactIndex_ = model::indexBasalBoundaries(sec_);
    for (qsizetype i = 0; i < sec_.SampleTypes.size(); ++i)
        sampleTypeIndex_.addIfAbsent(sec_.SampleTypes.at(i), i);
    fields_.reserve(32);
    // Room for the rows up front, so that the list of places is not grown
    // step by step and a large table's intervals lie on huge pages from the
    // first. The lines up to the sample header bound the interval rows.
    // The list has room besides for the intervals the user adds, as for the
    // samples: the first one added would otherwise copy the whole list to
    // fresh memory.
    sec_.intervals.reserve(size_t(intervalLines_) + size_t(intervalLines_) / 8);
    sec_.intervals.makeRoom(size_t(intervalLines_));
}

// One walk over the lines after the header: the interval rows run to the
// sample header line, the sample rows to the end of the text. Blank lines
// (an empty line, or a spreadsheet's empty row of TABs) may stand anywhere
// and end nothing. A line too short to be a row of its table is kept in
// mind: with a row of that table after it, it is a row cut short and the
// table is refused, naming it; with none, it is what ended that table, and
// the user is told it was not read.
bool TableReader::readRows()
{
    pos_ = lines_.position();
    line_ = lines_.lineNumber();
    while (nextLine()) {
        if (blankRow()) // an empty line, too
            continue;
        // The sample header ends the interval rows; a repeated one is no sample.
        if (atSampleHeader()) {
            if (!inSamples_) {
                inSamples_ = true;
                pendingShort_.reset(); // it ended the interval rows
                if (sec_.intervals.capacity() > 2 * sec_.intervals.size() + 1024)
                    sec_.intervals.shrink_to_fit(); // a table of many samples and few intervals
                // The lines left bound the samples; an eighth more is room
                // for the samples the user adds, so that the first ones do
                // not move every array of a million (a page of the room is
                // taken only when it is written).
                if (const qint64 left = lineBound_ - line_; left > 0) {
                    sec_.samples.reserve(sec_.samples.size() + size_t(left) + size_t(left) / 8);
                    sec_.samples.makeRoom(size_t(left));
                }
            }
            continue;
        }
        if (isShortLine()) {
            noteShortLine();
            continue;
        }
        if (pendingShort_)
            return refuseShortLine(*pendingShort_);
        if (!(inSamples_ ? readSampleRow() : readIntervalRow()))
            return false;
    }
    if (sec_.samples.capacity() > 2 * sec_.samples.size() + 1024)
        sec_.samples.shrink_to_fit(); // lines after the samples that are none
    return true;
}

void TableReader::noteShortLine()
{
    const ShortLine l{line_, qint64(fields_.size()), inSamples_};
    if (!firstShort_)
        firstShort_ = l;
    if (!pendingShort_)
        pendingShort_ = l;
    ++shortLines_;
}

// Lines too short to be rows that ended a table are not read, and told. A
// table whose only lines are such is rows cut short, not the end of rows:
// reading it as empty would let a Replace empty the window.
bool TableReader::acceptLinesNotRead()
{
    if (!firstShort_)
        return true;
    if (sec_.nIntervals() == intervalsBefore_ && sec_.nSamples() == samplesBefore_)
        return refuseShortLine(*firstShort_);
    result_.unread = {firstShort_->line, shortLines_, firstShort_->fields};
    return true;
}

// Velocities completed, samples linked, a type for a section without any,
// sample types sorted.
bool TableReader::finishSection()
{
    if (sec_.hasVelocity) {
        model::extrapolateVelocities(sec_);
        for (const model::interval &iv : sec_.intervals) {
            if (std::isfinite(iv.thickMS))
                continue;
            // A thickness of the table that no velocity gives a time is the
            // one to blame; else the velocities of the section met it.
            if (timelessThickness_)
                return refuse(ReadError::BadRow, timelessThickness_->first, timelessThickness_->second, true);
            return refuse(ReadError::BadRow, 0,
                          QStringLiteral("a two-way time of the section is out of range"), true);
        }
    }
    sec_.lithologyDataType = 0;
    sec_.enteringDataType = 2;
    model::CoordinateSamplesIntervals(sec_);
    if (sec_.nIntervals() == 0 && sec_.nLithologyTypes() == 0) {
        model::Lithology bedding;
        bedding.name = QStringLiteral("Bedding");
        bedding.kolor = model::makeColor(0, 0, 0);
        bedding.width = model::kFallbackTypeWidth;
        sec_.lithType.push_back(bedding);
        if (sec_.filterIntervals.empty())
            sec_.filterIntervals.resize(1);
        sec_.filterIntervals[0] = true;
    }
    model::sortSampleTypes(sec_.SampleTypes);
    return true;
}

// ---- interval rows ---------------------------------------------------------------

bool TableReader::readIntervalRow()
{
    // Filled beside the list and moved in whole: one change of the list per
    // row. A row that fails ends the read and the scratch section is
    // dropped with it.
    model::interval iv;
    if (!readIntervalFields(iv))
        return false;
    sec_.intervals.emplace_back(std::move(iv));
    namespace cells = model::savedcells;
    chargeAtLongest(intervalcol::Interval, cells::kIntervalNumberChars);
    chargeAtLongest(intervalcol::CummThick, cells::kTopChars);
    chargeAtLongest(intervalcol::Year, intervalcol::Time, cells::kDateChars);
    chargeAtLongest(intervalcol::Width, cells::kWidthChars);
    chargeAtLongest(intervalcol::FmWidth, cells::kWidthChars);
    chargeAtLongest(intervalcol::SonicVelocity, cells::kVelocityChars);
    return true;
}

// The row's cells in the order of its columns, so that the first cell that
// cannot be read is the one named. The "Interval" column is not read: the
// rows' order places the intervals, so a "_" or an empty number there costs
// no row.
bool TableReader::readIntervalFields(model::interval &iv)
{
    if (!readLithologyType(iv) || !readMeasurements(iv) || !readDate(iv))
        return false;
    readSamplesNotesAndMethod(iv);
    projectBasePosition(iv);
    readContactAndGrainSizes(iv);
    return readFormationAndVelocity(iv) && stackOnTop(iv);
}

// "Lithology", "Color" and "Width": the type of that name, or a new one.
bool TableReader::readLithologyType(model::interval &iv)
{
    const auto colour = toColour(fields_[intervalcol::Color]);
    if (!colour)
        return failCell(intervalcol::Color, "colour", "is not nine digits (RRRGGGBBB)");
    double width = 0;
    if (!real(intervalcol::Width, "width", width))
        return false;
    iv.weight = width >= 1 ? width : model::kFallbackTypeWidth;
    const QStringView lithName = fields_[intervalcol::Lithology];
    if (freshLithologyTypes_) {
        freshLithologyTypes_ = false;
        sec_.lithType.clear();
        sec_.filterIntervals.clear(); // one flag per lithology type
        indexLithologyTypes();
    }
    if (const auto found = lithIndex_.find(lithName)) {
        iv.type = *found;
        iv.kolor = sec_.lithType[size_t(*found)].kolor;
        return true;
    }
    model::Lithology type;
    type.name = lithName.toString();
    type.kolor = *colour;
    type.width = width > 0 ? width : model::kFallbackTypeWidth;
    QString lithClass, group;
    model::Color builtInColour = 0;
    model::findInMacroVovorDB(type.name, lithClass, group, builtInColour);
    if (!lithClass.isEmpty())
        type.kolor = builtInColour;
    type.type = lithClass;
    type.group = group;
    iv.type = sec_.nLithologyTypes();
    sec_.lithType.push_back(type);
    lithIndex_.add(lithName, iv.type);
    sec_.filterIntervals.resize(size_t(sec_.nLithologyTypes()));
    sec_.filterIntervals[size_t(iv.type)] = true;
    iv.kolor = *colour;
    return true;
}

// The thickness, attitude, positions, elevation and their accuracies.
bool TableReader::readMeasurements(model::interval &iv)
{
    if (!real(intervalcol::Thickness, "thickness", iv.thickness))
        return false;
    iv.thickness *= factor_;
    if (!finite(iv.thickness, intervalcol::Thickness, "thickness"))
        return false;
    // Such a thickness is refused once any row brings a velocity, which a
    // read carries to every interval: its line is kept to name then.
    if (!timelessThickness_ && !model::hasTwoWayTime(iv.thickness))
        timelessThickness_ = {line_, noTwoWayTimeText()};
    if (!optionalReal(intervalcol::Strike, "strike", iv.strike)
        || !optionalReal(intervalcol::Dip, "dip", iv.dip)
        || !optionalReal(intervalcol::LongBase, "base longitude", iv.Long_base)
        || !optionalReal(intervalcol::LatBase, "base latitude", iv.Lat_base)
        || !optionalReal(intervalcol::LongTop, "top longitude", iv.Long_top)
        || !optionalReal(intervalcol::LatTop, "top latitude", iv.Lat_top))
        return false;
    if (!fields_[intervalcol::HorizAccuracy].isEmpty()
        && !real(intervalcol::HorizAccuracy, "horizontal accuracy", iv.HzAccuracy))
        return false;
    if (!real(intervalcol::Elevation, "elevation", iv.elevation))
        return false;
    return fields_[intervalcol::ElevAccuracy].isEmpty()
        || real(intervalcol::ElevAccuracy, "elevation accuracy", iv.VtAccuracy);
}

bool TableReader::readDate(model::interval &iv)
{
    if (!integer(intervalcol::Year, "year", iv.year) || !integer(intervalcol::Month, "month", iv.month)
        || !integer(intervalcol::Day, "day", iv.day))
        return false;
    const auto inInt = [](qint64 v) { return v >= INT_MIN && v <= INT_MAX; };
    const QDate date = (inInt(iv.year) && inInt(iv.month) && inInt(iv.day))
        ? QDate(int(iv.year), int(iv.month), int(iv.day))
        : QDate();
    if (!date.isValid())
        return fail(
            QStringLiteral("the date %1-%2-%3 is not a valid date").arg(iv.year).arg(iv.month).arg(iv.day));
    QTime time(0, 0);
    // "_" is a date without a time of day; so is an empty cell.
    const QStringView cell = fields_[intervalcol::Time];
    if (!isNone(cell)) {
        const auto t = toTimeOfDay(cell);
        if (!t)
            return failCell(intervalcol::Time, "time", "is not a time of day");
        time = *t;
    }
    iv.seconds = localSeconds_(date, time);
    return true;
}

void TableReader::readSamplesNotesAndMethod(model::interval &iv)
{
    // Walked in place rather than split: a split is a list of its own, and
    // a list that exactly fits the IDs (most cells hold one). The walk is
    // the one the count of the table makes.
    const std::u16string_view cell = u16View(fields_[intervalcol::Samples]);
    if (const qint64 ids = forEachSampleId(cell, [](std::u16string_view) {}); ids > 0) {
        iv.Samples.reserve(qsizetype(ids));
        forEachSampleId(cell, [&iv](std::u16string_view id) {
            iv.Samples.append(QString::fromUtf16(id.data(), qsizetype(id.size())));
        });
    }
    if (!isNone(fields_[intervalcol::Notes]))
        iv.notes = notes_(fields_[intervalcol::Notes]);
    iv.checked = true;
    iv.method = method_(fields_[intervalcol::Method]);
    if (toolkit::sameText(iv.method, u"Well Data"))
        sec_.colorByLithology = false;
}

// Positions off the globe keep no UTM position rather than a made-up one.
void TableReader::projectBasePosition(model::interval &iv)
{
    if (std::abs(iv.Lat_base) > 90 || std::abs(iv.Long_base) > 180)
        return;
    qint64 zone[3] = {0, 0, 0};
    LatLon_UTM::ll2utm(iv.Long_base, iv.Lat_base, iv.utmE, iv.utmN, zone, false);
    iv.utmZone = zone[1];
}

// Version 2 on: the basal contact, and the grain sizes among those of the
// interval's lithology class.
void TableReader::readContactAndGrainSizes(model::interval &iv)
{
    if (version_ < 2) {
        iv.baseBoundary = 0;
        iv.GS_top = -1;
        iv.GS_base = -1;
        // Version 1 ends at "Width": what a row holds in the contact and
        // grain-size columns of later versions is not read, and told.
        noteCellsNotRead(size_t(intervalcol::BasalBoundary), size_t(intervalcol::GrainSizeBase) + 1, true);
        return;
    }
    // The same text gives the same index again: a contact that was
    // appended is in the list from then on.
    const QString &contact = contact_(fields_[intervalcol::BasalBoundary]);
    if (!lastContactIndex_ || contact.constData() != lastContact_.constData()) {
        lastContact_ = contact;
        lastContactIndex_ = model::extractBasalBoundary(sec_, contact, contactIndex_);
    }
    iv.baseBoundary = *lastContactIndex_;
    const QString &lithClass = sec_.lithType[size_t(iv.type)].type;
    iv.GS_top = grainSize(fields_[intervalcol::GrainSizeTop], lithClass);
    iv.GS_base = grainSize(fields_[intervalcol::GrainSizeBase], lithClass);
}

// "Formation", "FM Color", "FM Width" and "Sonic Velocity", as far as the
// row reaches: a spreadsheet drops an empty last cell (28 fields) or adds a
// column (30 fields), and neither costs the formation. Cells after
// "Sonic Velocity" are not read, and told.
bool TableReader::readFormationAndVelocity(model::interval &iv)
{
    const size_t n = fields_.size();
    noteCellsNotRead(size_t(intervalcol::Count), fields_.size());
    if (n > size_t(intervalcol::Formation) && !isNone(fields_[intervalcol::Formation]))
        iv.name = formation_(fields_[intervalcol::Formation]);
    // A row that ends before "FM Color" gives a new formation type black.
    model::Color fmColour = model::makeColor(0, 0, 0);
    if (n > size_t(intervalcol::FmColor)) {
        const auto colour = toColour(fields_[intervalcol::FmColor]);
        if (!colour)
            return failCell(intervalcol::FmColor, "formation colour", "is not nine digits (RRRGGGBBB)");
        fmColour = *colour;
    }
    if (n > size_t(intervalcol::SonicVelocity)) {
        if (!optionalReal(intervalcol::SonicVelocity, "sonic velocity", iv.velocity))
            return false;
        iv.velocity *= factor_;
        if (!finite(iv.velocity, intervalcol::SonicVelocity, "sonic velocity", true))
            return false;
        if (iv.velocity > 0) {
            sec_.hasVelocity = true;
            iv.thickMS = model::twoWayTimeMs(iv.thickness, iv.velocity);
            if (!std::isfinite(iv.thickMS))
                return failInMode(
                    model::hasTwoWayTime(iv.thickness)
                        ? QStringLiteral("the sonic velocity %1 gives a two-way time out of range")
                              .arg(quotedCell(fields_[intervalcol::SonicVelocity]))
                        : noTwoWayTimeText());
        }
    }
    return iv.name.isEmpty() || readFormationType(iv, fmColour);
}

// The formation type of the interval's name, or a new one of the row's
// colour and width (50 when the row has none).
bool TableReader::readFormationType(model::interval &iv, model::Color colour)
{
    if (const auto found = fmIndex_.find(iv.name)) {
        iv.FMType = *found;
        return true;
    }
    model::Lithology fm;
    fm.name = iv.name;
    fm.kolor = colour;
    fm.width = model::kFallbackTypeWidth;
    if (fields_.size() > size_t(intervalcol::FmWidth) && !isNone(fields_[intervalcol::FmWidth])
        && !real(intervalcol::FmWidth, "formation width", fm.width))
        return false;
    iv.FMType = qint64(sec_.FmType.size());
    sec_.FmType.push_back(fm);
    fmIndex_.add(iv.name, iv.FMType);
    return true;
}

// The interval's top, summed as every top of the program is (model::Tops).
bool TableReader::stackOnTop(model::interval &iv)
{
    iv.top = top_.add(iv.thickness);
    columnSize_ += std::abs(iv.thickness);
    return std::isfinite(iv.top)
        || failInMode(QStringLiteral("the thicknesses add up to more than the section can hold"));
}

void TableReader::noteCellsNotRead(size_t from, size_t to, bool markerIsEmpty)
{
    for (size_t i = from; i < std::min(to, fields_.size()); ++i) {
        const QStringView cell = fields_[i].trimmed();
        if (!cell.isEmpty() && !(markerIsEmpty && cell == u"_")) {
            result_.cellsPastTheRow.add(line_);
            return;
        }
    }
}

// ---- sample rows -----------------------------------------------------------------

bool TableReader::readSampleRow()
{
    model::Sample s;

    qint64 number = 0;
    if (!integer(samplecol::IntervalNumber, "interval number", number))
        return false;
    // 0 is a sample not yet tied to an interval (the field app's usual case):
    // it stays in none, also on append, and is not raised. Any other number must name one of the
    // intervals this table brought: a sample outside them would link into
    // nothing, or into an old interval on append.
    const qint64 read = sec_.nIntervals() - intervalsBefore_;
    if (number != 0 && (number < 1 || number > read))
        return fail(QStringLiteral("sample %1 names interval %2, but the table has %3 %4")
                        .arg(quotedCell(fields_[samplecol::SampleID]))
                        .arg(number)
                        .arg(read)
                        .arg(read == 1 ? QStringLiteral("interval") : QStringLiteral("intervals")));
    s.Interval_num = number == 0 ? 0 : number + intervalsBefore_;
    s.ID = sampleId(s.Interval_num);

    if (!real(samplecol::HtAboveIntBase, "height above the interval base", s.distWithinInverval)
        || !real(samplecol::HtAboveSectionBase, "height above the section base", s.DistAboveBase))
        return false;
    s.distWithinInverval *= factor_;
    // A sample in no interval is not moved onto the old section, as adding
    // intervals moves no such sample: only the unit converts its heights.
    s.DistAboveBase = s.DistAboveBase * factor_ + (number == 0 ? 0.0 : oldHeight_);
    if (!finite(s.distWithinInverval, samplecol::HtAboveIntBase, "height above the interval base")
        || !finite(s.DistAboveBase, samplecol::HtAboveSectionBase, "height above the section base")
        || (number != 0 && !placeSample(s)))
        return false;

    if (!optionalReal(samplecol::Longitude, "longitude", s.longitude)
        || !optionalReal(samplecol::Latitude, "latitude", s.latitude)
        || !real(samplecol::HorizAccuracy, "horizontal accuracy", s.hz_error)
        || !real(samplecol::Elevation, "elevation", s.elevation)
        || !real(samplecol::ElevAccuracy, "elevation accuracy", s.vt_error)
        || !integer(samplecol::Year, "year", s.year)
        || !integer(samplecol::Month, "month", s.month)
        || !integer(samplecol::Day, "day", s.day))
        return false;
    if (fields_[samplecol::Time] != u"_")
        s.time = sampleTime_(fields_[samplecol::Time]);

    // One field less: no "Type", the description stands in its place.
    // Cells after "Description" are not read, and told (an empty one, as a
    // trailing TAB gives, is nothing to tell).
    noteCellsNotRead(size_t(samplecol::Count), fields_.size());
    QStringView description;
    if (fields_.size() == size_t(samplecol::Count - 1)) {
        description = fields_[samplecol::Type];
    } else {
        if (fields_[samplecol::Type] != u"_")
            s.Type = sampleType_(fields_[samplecol::Type]);
        description = fields_[samplecol::Description];
    }
    if (!sampleTypeIndex_.find(s.Type)) {
        sampleTypeIndex_.add(s.Type, qint64(sec_.SampleTypes.size()));
        sec_.SampleTypes.append(s.Type);
    }
    if (description != u"_")
        s.description = description_(description);

    const bool onBase = number != 0 && placedOnBase_;
    sec_.samples.push_back(std::move(s));
    if (onBase)
        sec_.samples.standOnBase(sec_.samples.size() - 1);
    namespace cells = model::savedcells;
    chargeAtLongest(samplecol::IntervalNumber, cells::kIntervalNumberChars);
    chargeAtLongest(samplecol::HtAboveIntBase, samplecol::HtAboveSectionBase, 2 * cells::kSampleHeightChars);
    return true;
}

// The row's sample ID; the string of its interval's "Samples" cell where
// that lists the same text, as a saved table's rows do, so that the ID is
// kept once.
QString TableReader::sampleId(qint64 intervalNumber) const
{
    const QStringView id = fields_[samplecol::SampleID];
    if (intervalNumber != 0) {
        for (const QString &listed : std::as_const(sec_).intervalAt(intervalNumber).Samples) {
            if (listed.size() == id.size() && listed == id)
                return listed;
        }
    }
    return id.toString();
}

// A sample's two heights are made one pair (model::sampleHeights): the
// height above the section base, as the column draws it and the list shows
// it, is kept unless only the height within places the sample in its
// interval. A pair more than the slack apart is named, and so is a sample
// outside its interval, which is kept where it is (the interval stays
// editable).
bool TableReader::placeSample(model::Sample &s)
{
    const model::interval &iv = std::as_const(sec_).intervalAt(s.Interval_num);
    // The top of the interval below, as model::intervalBase takes it: the
    // top the reading began on for the first interval it read.
    const double base = s.Interval_num - 1 > intervalsBefore_
        ? std::as_const(sec_).intervalAt(s.Interval_num - 1).top
        : oldHeight_;
    const model::SampleHeights pair = model::sampleHeights(s.DistAboveBase, s.distWithinInverval, base,
                                                           iv.thickness, columnSize_);
    s.DistAboveBase = pair.above;
    s.distWithinInverval = pair.within;
    // Appended onto the old section, a sample whose pair is one stands on
    // its base as if its height within had been typed there: its height
    // read plus the old section's is a sum rounded once more.
    if (intervalsBefore_ > 0 && !pair.disagreed)
        s.DistAboveBase = model::heightAboveSectionBase(base, s.distWithinInverval);
    // A height worked out from a huge one may overflow: named by the cell it came from.
    if (pair.workedOut == model::SampleHeights::WorkedOut::Within
        && !finite(s.distWithinInverval, samplecol::HtAboveSectionBase, "height above the section base"))
        return false;
    if (pair.workedOut == model::SampleHeights::WorkedOut::Above
        && !finite(s.DistAboveBase, samplecol::HtAboveIntBase, "height above the interval base"))
        return false;
    if (pair.disagreed)
        (pair.workedOut == model::SampleHeights::WorkedOut::Above ? result_.sectionHeightsWorkedOut
                                                                  : result_.heightsWorkedOut)
            .add(s.ID, line_);
    if (!model::liesInInterval(s.distWithinInverval, iv.thickness, base, columnSize_))
        result_.outsideInterval.add(s.ID, line_);
    // Its height above the section base is its base plus its height
    // within, to the last bit: it stands on its base, and an edit below it
    // moves it with the column.
    placedOnBase_ = onBase_.onBase(base, s.distWithinInverval) == s.DistAboveBase;
    return true;
}

} // namespace

void NamedSamples::add(const QString &id, qint64 line)
{
    ++count;
    if (first.size() < importreport::kTextsNamed)
        first.emplace_back(id, line);
}

namespace {

// The size of a table as its reading is charged for it, counted before a
// row is built: its characters (for bytes not yet decoded, its bytes, which
// are at least as many), its lines up to its sample header and those from
// it on, and the sample IDs of its interval rows' "Samples" cells and of its
// sample rows. It walks
// the lines and fields as the reading does (walkLine, forEachSampleId), so
// that it never counts fewer than the reading makes: every line the reading
// sees, whatever ends it, the head's lines (whose "Samples" cell is the
// column's name) apart, and the sample header where the reading finds it.
// One walk over the text from TAB to TAB, sixteen characters at a time: a
// table of a million rows is counted in a fraction of its reading.
//
// Whether the text starts with a "Section Name:" line, as readHead takes
// one (its letter case ignored); told only where the line is ASCII, which
// a reading of the bytes in any encoding reads alike.
template <typename Char>
bool startsWithSectionName(std::basic_string_view<Char> text)
{
    static constexpr char kName[] = "section name:";
    const size_t n = sizeof kName - 1;
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(text[i]);
        if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != static_cast<unsigned char>(kName[i]))
            return false;
    }
    return true;
}

// Whether two fields are those of the sample header (isSampleHeader). Text
// is asked as the reading asks it. Bytes are told only where both fields
// are ASCII, which any encoding reads alike; fields beyond ASCII that may
// be read as the header (a long s, U+017F, reads as "s"; a no-break space is a
// blank around a number) are Maybe: which they are follows from how the
// whole text is decoded.
enum class HeaderFields { No, Yes, Maybe };
HeaderFields sampleHeaderFields(std::u16string_view first, std::u16string_view second)
{
    return isSampleHeader(QStringView(first.data(), qsizetype(first.size())),
                          QStringView(second.data(), qsizetype(second.size())))
        ? HeaderFields::Yes
        : HeaderFields::No;
}
HeaderFields sampleHeaderFields(std::string_view first, std::string_view second)
{
    const auto ascii = [](std::string_view v) {
        return std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // As long as "Sample ID" (isSampleHeader compares them whole): nine
    // characters of one to four bytes.
    static const size_t kChars = size_t(sampleHeaderText().indexOf(u'\t'));
    if (first.size() < kChars || first.size() > 4 * kChars)
        return HeaderFields::No;
    if (!ascii(first))
        return HeaderFields::Maybe;
    if (first.size() != kChars
        || !isSampleHeader(QString::fromLatin1(first.data(), qsizetype(first.size())), QStringView()))
        return HeaderFields::No;
    if (!ascii(second))
        return HeaderFields::Maybe;
    return isSampleHeader(QString::fromLatin1(first.data(), qsizetype(first.size())),
                          QString::fromLatin1(second.data(), qsizetype(second.size())))
        ? HeaderFields::Yes
        : HeaderFields::No;
}

template <typename Char>
model::TableSize countTable(std::basic_string_view<Char> text)
{
    using View = std::basic_string_view<Char>;
    const Char *const d = text.data();
    const qsizetype n = qsizetype(text.size());
    model::TableSize size;
    size.chars = qint64(n);
    const qint64 headLines = startsWithSectionName(text) ? 2 : 1;
    qint64 lines = 0;       // walked, the one at `at` included
    bool inSamples = false; // from the sample header on: lines are only counted
    // The first line that is, or may be, the sample header: each line after
    // it may be a sample row.
    qint64 samplesFrom = 0;
    for (qsizetype at = 0;;) {
        ++lines;
        // Only a line that starts with an "s" of either case may be the
        // sample header as text (or with a character beyond ASCII).
        const bool mayBeHeader = !inSamples && lines > headLines && at < n
            && (d[at] == Char('s') || d[at] == Char('S')
                || static_cast<std::make_unsigned_t<Char>>(d[at]) >= 0x80);
        const bool countIds = !inSamples && lines > headLines;
        int tabs = 0;
        qsizetype firstTab = -1, secondTab = -1;
        qsizetype cell = -1; // where the line's "Samples" cell starts
        const qsizetype end = walkLine(d, at, n, [&](qsizetype k) {
            ++tabs;
            if (tabs == 1)
                firstTab = k;
            else if (tabs == 2)
                secondTab = k;
            if (tabs == intervalcol::Samples) {
                cell = k + 1;
            } else if (tabs == intervalcol::Samples + 1 && countIds) {
                size.sampleIds += forEachSampleId(View(d + cell, size_t(k - cell)), [](View) {});
                cell = -1;
            }
        });
        if (mayBeHeader) {
            const qsizetype firstEnd = firstTab >= 0 ? firstTab : end;
            const View first(d + at, size_t(firstEnd - at));
            View second;
            if (firstTab >= 0)
                second = View(d + firstTab + 1, size_t((secondTab >= 0 ? secondTab : end) - firstTab - 1));
            const HeaderFields header = sampleHeaderFields(first, second);
            if (header != HeaderFields::No && samplesFrom == 0)
                samplesFrom = lines;
            if (header == HeaderFields::Yes) {
                size.intervalLines = lines - 1;
                inSamples = true;
            }
        }
        if (cell >= 0 && countIds && !inSamples)
            size.sampleIds += forEachSampleId(View(d + cell, size_t(end - cell)), [](View) {});
        if (end == n)
            break;
        at = nextLineStart(d, end, n);
    }
    if (inSamples)
        size.sampleLines = lines - size.intervalLines;
    else
        size.intervalLines = lines;
    // A sample row whose interval does not list its ID has it linked into
    // that list by the reading (model::CoordinateSamplesIntervals): each
    // line after the sample header may add one, the empty line after a last
    // line end apart.
    if (samplesFrom > 0) {
        const bool endsWithLineEnd = n > 0 && (d[n - 1] == Char('\n') || d[n - 1] == Char('\r'));
        size.sampleIds += std::max<qint64>(0, lines - samplesFrom - (endsWithLineEnd ? 1 : 0));
    }
    return size;
}

model::TableSize countTable(QStringView text)
{
    return countTable(std::u16string_view(text.utf16(), size_t(text.size())));
}

model::TableSize countTable(QByteArrayView bytes)
{
    return countTable(std::string_view(bytes.data(), size_t(bytes.size())));
}

// The refusal of a table that would take more memory to read than a reading
// may take, by the figures per character, line and sample ID, or that is
// larger than File > Open reads; none when it fits. An append is charged
// for the section it stands on as well: what it makes must read back.
std::optional<ReadFailure> tooLargeToRead(const model::TableSize &incoming, const model::Section &current,
                                          ReadMode mode)
{
    const bool append = mode == ReadMode::Append && (current.nIntervals() > 0 || current.nSamples() > 0);
    const model::TableSize whole = append ? incoming + model::tableSize(current) : incoming;
    if (model::fitsReading(whole))
        return std::nullopt;
    QString what = model::readingText(incoming);
    if (append) {
        what = model::readingText(whole);
        const qsizetype in = what.indexOf(QStringLiteral(" of text"));
        what.insert(in + 8,
                    QStringLiteral(", beside the section's %1 intervals and %2 samples")
                        .arg(current.nIntervals())
                        .arg(current.nSamples()));
    }
    ReadFailure failure;
    failure.error = ReadError::TooLarge;
    failure.reason = QStringLiteral("too many rows for the memory a reading may take: %1").arg(what);
    // Replaced, the section's rows are not kept: that reading may fit.
    failure.dependsOnMode = append && model::fitsReading(incoming);
    return failure;
}

// A table counted before its rows are read: refused when too large.
ReadOutcome readCounted(QStringView text, const model::TableSize &counted, const model::Section &current,
                        ReadMode mode)
{
    if (auto failure = tooLargeToRead(counted, current, mode))
        return ReadOutcome{std::nullopt, std::move(*failure)};
    TableReader reader(text, current, mode, counted);
    ReadOutcome out = reader.run();
    if (!out)
        return out;
    // The rows read as Save Data writes them: the text in UTF-8 (a pasted
    // text was counted in UTF-16, a file in its own encoding) and the cells
    // charged at their longest. An append must leave a section whose saved
    // table reads back.
    model::TableSize made = counted;
    made.chars = toolkit::utf8Length(text) + reader.savedCellsBeyondText();
    const bool append = mode == ReadMode::Append && (current.nIntervals() > 0 || current.nSamples() > 0);
    if (append) {
        if (auto failure = tooLargeToRead(made, current, mode))
            return ReadOutcome{std::nullopt, std::move(*failure)};
        made += model::tableSize(current);
    }
    out.result->tableSize = made;
    return out;
}

} // namespace

model::TableSize countedTableSize(QStringView text) { return countTable(text); }

qint64 readMemory() { return model::readingBudget(); }

void setReadMemory(qint64 bytes) { model::setReadingBudget(bytes); }

ReadOutcome readSectionTable(QStringView text, const model::Section &current, ReadMode mode)
{
    // A text that is no table is refused as such; a table too large to read
    // before a row of it is built.
    if (readTableHead(text).version >= 1)
        return readCounted(text, countTable(text), current, mode);
    TableReader reader(text, current, mode, {}); // refused at its head
    return reader.run();
}

TableHead readTableHead(QStringView text)
{
    toolkit::LineReader lines(text);
    return readHead(lines);
}

namespace {

// A table read from bytes names the lines whose bytes it could not decode.
ReadOutcome readDecoded(const QString &text, toolkit::ReplacedBytes replaced, const model::Section &current,
                        ReadMode mode, const std::optional<model::TableSize> &counted = std::nullopt)
{
    ReadOutcome outcome = counted ? readCounted(QStringView(text), *counted, current, mode)
                                  : readSectionTable(QStringView(text), current, mode);
    if (outcome)
        outcome.result->replacedBytes = std::move(replaced);
    return outcome;
}

bool startsWithUtf16Mark(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// Whether bytes of a table in one of the 8-bit encodings (UTF-8,
// Windows-1252) hold a header: its lines up to it are decoded alone.
bool holdsHeader(QByteArrayView bytes)
{
    qsizetype end = 0;
    for (int line = 0; line < 2 && end >= 0; ++line) {
        const qsizetype lf = bytes.indexOf('\n', end ? end + 1 : 0);
        const qsizetype cr = bytes.indexOf('\r', end ? end + 1 : 0);
        end = lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
        if (end >= 0 && end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
    }
    const QByteArrayView head = end < 0 ? bytes : bytes.first(end);
    return readTableHead(toolkit::decodeOutsideText(head)).version >= 1;
}

// Bytes that hold a table: counted, and refused when too large, before they
// are decoded; else decoded and read.
ReadOutcome readBytes(const QByteArray &bytes, const model::Section &current, ReadMode mode)
{
    // UTF-16 keeps each line end in two bytes: such a text is counted once
    // decoded.
    std::optional<model::TableSize> counted;
    if (!startsWithUtf16Mark(bytes) && holdsHeader(bytes)) {
        counted = countTable(QByteArrayView(bytes));
        if (auto failure = tooLargeToRead(*counted, current, mode))
            return ReadOutcome{std::nullopt, std::move(*failure)};
    }
    toolkit::ReplacedBytes replaced;
    const QString text = toolkit::decodeOutsideText(bytes, &replaced);
    return readDecoded(text, std::move(replaced), current, mode, counted);
}

} // namespace

model::TableSize countedTableSize(QByteArrayView bytes)
{
    // UTF-16 is counted once decoded, as readBytes counts it.
    if (startsWithUtf16Mark(bytes))
        return countTable(QStringView(toolkit::decodeOutsideText(bytes)));
    return countTable(bytes);
}

ReadOutcome readSectionTable(const QByteArray &bytes, const model::Section &current, ReadMode mode)
{
    return readBytes(bytes, current, mode);
}

QString unreadLinesText(const UnreadLines &unread)
{
    if (unread.count <= 0)
        return QString();
    if (unread.count == 1)
        return QStringLiteral("line %1 was not read: it has %2 %3, too few for a row")
            .arg(unread.firstLine)
            .arg(unread.fields)
            .arg(unread.fields == 1 ? QStringLiteral("field") : QStringLiteral("fields"));
    return QStringLiteral("line %1 and %2 %3 after it were not read: they have too few fields for a row")
        .arg(unread.firstLine)
        .arg(unread.count - 1)
        .arg(unread.count == 2 ? QStringLiteral("line") : QStringLiteral("lines"));
}

namespace {

QString linesText(const LineList &lines) { return toolkit::linesText(lines.first, lines.count); }

QString cellsPastTheRowText(const LineList &lines)
{
    return lines.count == 1
        ? QStringLiteral("%1 has cells after its last column, which were not read").arg(linesText(lines))
        : QStringLiteral("%1 have cells after their last column, which were not read").arg(linesText(lines));
}

// "the grain size \"si\" (line 3) is not ...", "the grain sizes \"si\"
// (lines 3 and 4) and \"x\" (line 7) are not ...": the first few texts, and
// how many more in how many lines.
QString unknownGrainSizesText(const std::vector<UnknownGrainSize> &unknown, qint64 moreLines)
{
    using importreport::kTextsNamed;
    QStringList texts;
    for (size_t i = 0; i < std::min(unknown.size(), kTextsNamed); ++i)
        texts << QStringLiteral("%1 (%2)").arg(quotedCell(unknown[i].text), linesText(unknown[i].lines));
    if (unknown.size() > kTextsNamed)
        texts << QStringLiteral("%1 more in %2 %3")
                     .arg(unknown.size() - kTextsNamed)
                     .arg(moreLines)
                     .arg(moreLines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    if (unknown.size() == 1)
        return QStringLiteral(
                   "the grain size %1 is not among those of its row's lithology and was left empty")
            .arg(texts.front());
    return QStringLiteral(
               "the grain sizes %1 are not among those of their rows' lithology and were left empty")
        .arg(importreport::listed(texts));
}

// "sample \"S1\" (line 5)", "samples \"S1\" (line 5), \"S2\" (line 9) and 3 more".
QString namedSamplesText(const NamedSamples &samples)
{
    const QString names = importreport::namedFew(size_t(samples.count), [&](size_t i) {
        const auto &[id, line] = samples.first[i];
        return QStringLiteral("%1 (%2)").arg(quotedCell(id), toolkit::linesText({line}, 1));
    });
    return (samples.count == 1 ? QStringLiteral("sample ") : QStringLiteral("samples ")) + names;
}

QString heightsWorkedOutText(const NamedSamples &samples)
{
    return samples.count == 1
        ? QStringLiteral("%1 gave two heights that disagree: its height above the interval base was worked "
                         "out again from its height above the section base")
              .arg(namedSamplesText(samples))
        : QStringLiteral("%1 gave two heights that disagree: their heights above the interval base were "
                         "worked out again from their heights above the section base")
              .arg(namedSamplesText(samples));
}

QString sectionHeightsWorkedOutText(const NamedSamples &samples)
{
    return samples.count == 1
        ? QStringLiteral("%1 gave two heights that disagree: its height above the section base was worked "
                         "out again from its height above the interval base, which alone places it in its "
                         "interval")
              .arg(namedSamplesText(samples))
        : QStringLiteral("%1 gave two heights that disagree: their heights above the section base were "
                         "worked out again from their heights above the interval base, which alone place "
                         "them in their intervals")
              .arg(namedSamplesText(samples));
}

QString outsideIntervalText(const NamedSamples &samples)
{
    return samples.count == 1 ? QStringLiteral("%1 lies outside its interval and was kept as it stands")
                                    .arg(namedSamplesText(samples))
                              : QStringLiteral("%1 lie outside their intervals and were kept as they stand")
                                    .arg(namedSamplesText(samples));
}

} // namespace

QString readNotesText(const ReadResult &result)
{
    QStringList notes;
    if (result.replacedBytes.lineCount > 0)
        notes << toolkit::replacedBytesText(result.replacedBytes);
    if (result.cellsPastTheRow.count > 0)
        notes << cellsPastTheRowText(result.cellsPastTheRow);
    if (!result.unknownGrainSizes.empty())
        notes << unknownGrainSizesText(result.unknownGrainSizes, result.moreGrainSizeLines.count);
    if (result.heightsWorkedOut.count > 0)
        notes << heightsWorkedOutText(result.heightsWorkedOut);
    if (result.sectionHeightsWorkedOut.count > 0)
        notes << sectionHeightsWorkedOutText(result.sectionHeightsWorkedOut);
    if (result.outsideInterval.count > 0)
        notes << outsideIntervalText(result.outsideInterval);
    if (const QString unread = unreadLinesText(result.unread); !unread.isEmpty())
        notes << unread;
    return notes.join(QStringLiteral("; "));
}

QString failureText(const ReadFailure &failure)
{
    if (failure.line > 0)
        return QStringLiteral("line %1: %2").arg(failure.line).arg(failure.reason);
    return failure.reason;
}

// ---- devices --------------------------------------------------------------------

namespace {

// Far longer than any header line: the longest header text has some 300
// characters, none of which takes more than three bytes.
constexpr qsizetype kChunk = 64 * 1024;

// Whether the bytes of a line may read as text that passes the test. The
// whole file decides between UTF-8 and Windows-1252, which its start alone
// cannot tell, so both readings are tried: the check of the start never
// refuses a file that the full reading would accept.
template <typename Test>
bool mayRead(QByteArrayView line, Test test)
{
    if (test(QStringView(toolkit::decodeOutsideText(line))))
        return true;
    if (line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    return test(QStringView(toolkit::decodeWindows1252(line)));
}

bool isSectionNameLine(QStringView line)
{
    return line.startsWith(u"Section Name:", Qt::CaseInsensitive);
}

bool isHeaderLine(QStringView line) { return dataFileVersion(line) >= 1; }

// The first lines of a device, read a chunk at a time, so that a file
// without line ends is never read whole only to be refused.
class DeviceStart {
public:
    explicit DeviceStart(QIODevice &device) : device_(device) {}

    enum class Step { Line, TooLong, Failed };
    // The next line without its line end, if it ends within kChunk bytes or
    // at the end of the device; TooLong leaves it unread but for its start,
    // which line() then holds.
    Step next()
    {
        for (;;) {
            const qsizetype at = lineEnd();
            if (at >= 0 || end_) {
                const qsizetype n = at >= 0 ? at : buf_.size();
                line_ = buf_.first(n);
                buf_.remove(0, n + (at >= 0 ? endSize(at) : 0));
                return Step::Line;
            }
            if (buf_.size() > kChunk) {
                line_ = buf_;
                return Step::TooLong;
            }
            if (!fill())
                return Step::Failed;
        }
    }
    // Passes over the rest of a line that was TooLong.
    Step skipRest()
    {
        for (;;) {
            if (const qsizetype at = lineEnd(); at >= 0) {
                buf_.remove(0, at + endSize(at));
                return Step::Line;
            }
            // A device that can go back to its start need not keep the
            // line; a pipe must, as its start cannot be read again.
            if (!device_.isSequential()) {
                dropped_ = true;
                read_.clear();
            }
            if (end_) {
                buf_.clear();
                return Step::Line;
            }
            buf_.clear();
            if (!fill())
                return Step::Failed;
        }
    }
    const QByteArray &line() const { return line_; }
    // Whether the device starts with a UTF-16 byte-order mark.
    bool startsWithUtf16Mark()
    {
        while (buf_.size() < 2 && !end_)
            if (!fill())
                return false;
        return buf_.startsWith("\xFF\xFE") || buf_.startsWith("\xFE\xFF");
    }
    // Whether every byte of the device was read and kept, reading on to the
    // end of a device that has no more than a few chunks.
    bool hasAll()
    {
        while (!end_ && !dropped_ && read_.size() <= 2 * kChunk)
            if (!fill())
                return false;
        return end_ && !dropped_;
    }
    // Every byte read so far: for a device that cannot go back to its start,
    // and a short one read whole. Nothing once a line was passed over.
    QByteArray takeRead() { return std::move(read_); }

private:
    // The first line end in the buffer, once it is known whole: a CR as the
    // last byte read may be the first half of a CRLF.
    qsizetype lineEnd()
    {
        for (qsizetype i = 0; i < buf_.size(); ++i) {
            const char c = buf_[i];
            if (c == '\n')
                return i;
            if (c == '\r')
                return (i + 1 < buf_.size() || end_) ? i : -1;
        }
        return -1;
    }
    qsizetype endSize(qsizetype at) const
    {
        return buf_[at] == '\r' && at + 1 < buf_.size() && buf_[at + 1] == '\n' ? 2 : 1;
    }
    bool fill()
    {
        const qsizetype old = buf_.size();
        buf_.resize(old + kChunk);
        const qint64 got = device_.read(buf_.data() + old, kChunk);
        buf_.resize(old + qMax<qint64>(got, 0));
        if (got < 0)
            return false;
        end_ = got == 0;
        if (!dropped_)
            read_.append(buf_.constData() + old, got);
        return true;
    }

    QIODevice &device_;
    bool end_ = false;
    bool dropped_ = false; // a line was passed over without being kept
    QByteArray buf_;  // read and not yet handed out
    QByteArray line_;
    QByteArray read_; // every byte read, until a line is passed over
};

// Appends the rest of the device to bytes; false when a read failed (a short
// read is no failure: readAll() could not tell the two apart).
bool readToEnd(QIODevice &device, QByteArray &bytes)
{
    for (;;) {
        // Straight into the room reserved for a file of known size; past it
        // (and to find the end) a chunk at a time.
        const qsizetype old = bytes.size();
        const qsizetype room = bytes.capacity() - old;
        qint64 got = 0;
        if (room >= kChunk) {
            bytes.resize(old + room);
            got = device.read(bytes.data() + old, room);
            bytes.resize(old + qMax<qint64>(got, 0));
        } else {
            char chunk[kChunk];
            got = device.read(chunk, kChunk);
            if (got > 0)
                bytes.append(chunk, got);
        }
        if (got <= 0)
            return got == 0;
    }
}

ReadOutcome refused(ReadError error, qint64 line, const QString &reason)
{
    ReadOutcome out;
    out.failure = {error, line, reason};
    return out;
}

} // namespace

ReadOutcome readSectionTable(QIODevice &device, const model::Section &current, ReadMode mode)
{
    // The start: the first line, and after a "Section Name:" line (which may
    // be of any length) the line after it, must be able to be a header.
    DeviceStart start(device);
    const auto cannotRead = [&] { return refused(ReadError::CannotRead, 0, device.errorString()); };
    // UTF-16 keeps each line end in two bytes, which the check of the start
    // below cannot find: such a file is read whole and decoded first.
    if (start.startsWithUtf16Mark()) {
        QByteArray bytes = start.takeRead();
        if (!readToEnd(device, bytes))
            return cannotRead();
        return readSectionTable(bytes, current, mode);
    }
    DeviceStart::Step step = start.next();
    if (step == DeviceStart::Step::Failed)
        return cannotRead();
    qint64 headerLine = 1;
    if (mayRead(QByteArrayView(start.line()).first(qMin<qsizetype>(start.line().size(), 64)),
                isSectionNameLine)) {
        if (step == DeviceStart::Step::TooLong && start.skipRest() == DeviceStart::Step::Failed)
            return cannotRead();
        step = start.next();
        if (step == DeviceStart::Step::Failed)
            return cannotRead();
        headerLine = 2;
    }
    if (step != DeviceStart::Step::Line || !mayRead(start.line(), isHeaderLine)) {
        // A short file read whole says why as its bytes would; a longer one
        // is no table from the line on that cannot be its header.
        if (start.hasAll())
            return readSectionTable(start.takeRead(), current, mode);
        return refused(ReadError::NotATable, headerLine,
                       notHeaderLine(toolkit::decodeWindows1252(start.line())));
    }

    // A table: all of it, from its first byte, counted before it is decoded
    // (a table too large to read is refused at the cost of its bytes). The
    // bytes are let go as soon as they are decoded.
    QString text;
    toolkit::ReplacedBytes replaced;
    model::TableSize counted;
    {
        QByteArray bytes;
        if (device.isSequential()) {
            bytes = start.takeRead();
        } else {
            if (!device.seek(0))
                return cannotRead();
            bytes.reserve(device.size());
        }
        if (!readToEnd(device, bytes))
            return cannotRead();
        counted = countTable(QByteArrayView(bytes));
        if (auto failure = tooLargeToRead(counted, current, mode))
            return ReadOutcome{std::nullopt, std::move(*failure)};
        text = toolkit::decodeOutsideText(bytes, &replaced);
    }
    return readDecoded(text, std::move(replaced), current, mode, counted);
}

QString readFailureMessage(const QString &fileName, const ReadFailure &failure)
{
    return QStringLiteral("\"%1\" could not be read: %2.").arg(fileName, failureText(failure));
}

} // namespace sectiontable
