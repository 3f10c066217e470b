#include "import/columns/column_scan.h"

#include "toolkit/logging.h"
#include "toolkit/open_file.h"
#include "toolkit/text.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace columns {

namespace {

const QString kDateTimeLabel = QStringLiteral("Date & time");
constexpr qint64 kDateColumns = 4;
// Texts a row shows at most: a line of 60 fields with a date column keeps
// its year, month and day but not its time.
constexpr qsizetype kMaxTexts = 63;

// The closing quote of the quoted cell whose opening quote is at `open`:
// the next quote not doubled ("" inside is one quote); -1 when the text ends
// first. A cell whose quote is never closed is no quoted cell but text as it
// stands, such as a ditto mark.
//
// The search may run to the end of the text, and still the text is read
// once as its cells are found in order: a search that finds no close has
// seen every later run of quotes pair off, so each later cell that opens
// with a quote (at the start of its run) closes within that run.
qsizetype closingQuote(const QChar *p, qsizetype open, qsizetype n)
{
    for (qsizetype j = open + 1; j < n; ++j) {
        if (p[j].unicode() != u'"')
            continue;
        if (j + 1 < n && p[j + 1].unicode() == u'"') {
            ++j;
            continue;
        }
        return j;
    }
    return -1;
}

bool isLineEnd(char16_t u) { return u == u'\n' || u == u'\r'; }

// Where the field that starts at i ends: at the next delimiter d, or at n.
// A field whose first character past blanks is a double quote runs to its
// closing quote, so the delimiters within it do not split; what follows the
// closing quote up to the next delimiter still belongs to the field.
qsizetype fieldEnd(const QChar *p, qsizetype i, qsizetype n, char16_t d, bool quotes)
{
    qsizetype j = i;
    if (!quotes) {
        while (j < n && p[j].unicode() != d)
            ++j;
        return j;
    }
    while (j < n && (p[j].unicode() == u' ' || p[j].unicode() == u'\t') && p[j].unicode() != d)
        ++j;
    const qsizetype close = j < n && p[j].unicode() == u'"' ? closingQuote(p, j, n) : -1;
    j = close < 0 ? i : close + 1;
    while (j < n && p[j].unicode() != d)
        ++j;
    return j;
}

// Calls add(field, number from 1) for every field of the line split at d:
// at TAB and comma every field, empty ones included; at blanks only the
// non-empty ones. Fields keep their quotes and blanks (cellText removes
// them). Returns how many delimiters split the line. `quotes` false says
// the line holds no double quote, so no field needs looking at for one.
template <typename Add>
qsizetype splitLine(QStringView line, char16_t d, Add &&add, bool quotes = true)
{
    const qsizetype n = line.size();
    const QChar *p = line.data();
    qsizetype splits = 0;
    qint64 number = 0;
    qsizetype i = 0;
    if (d == u' ') {
        for (;;) {
            for (; i < n && p[i].unicode() == u' '; ++i)
                ++splits;
            if (i >= n)
                return splits;
            const qsizetype start = i;
            i = fieldEnd(p, i, n, d, quotes);
            add(line.sliced(start, i - start), ++number);
        }
    }
    for (;;) {
        const qsizetype start = i;
        i = fieldEnd(p, i, n, d, quotes);
        add(line.sliced(start, i - start), ++number);
        if (i >= n)
            return splits;
        ++splits;
        ++i;
    }
}

// What one line tells about its possible splits.
struct LineCounts {
    qsizetype tabs = 0;
    qsizetype commas = 0;
    qsizetype blanks = 0;
    qsizetype words = 0; // non-empty blank-separated fields
    char16_t own = 0;    // the delimiter the line would choose for itself; 0 none
};

// The delimiter a line holds outside its quoted cells: TAB before comma
// before blank. Any of them may begin a cell, so a quote after one (and
// blanks) opens a quoted cell, whichever the line is split at: the commas
// of a quoted note do not make a blank-separated line comma-separated.
char16_t ownDelimiter(QStringView line)
{
    bool tab = false, comma = false, blank = false;
    bool cellStart = true;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = line[i].unicode();
        if (u == u'\t' || u == u',' || u == u' ') {
            tab = tab || u == u'\t';
            comma = comma || u == u',';
            blank = blank || u == u' ';
            cellStart = true;
            continue;
        }
        if (u == u'"' && cellStart) {
            if (const qsizetype close = closingQuote(line.data(), i, n); close >= 0)
                i = close;
        }
        cellStart = false;
    }
    return tab ? u'\t' : comma ? u',' : blank ? u' ' : 0;
}

LineCounts countLine(QStringView line, bool quotes)
{
    LineCounts c;
    if (quotes) {
        // Quoted cells decide where a line splits: the width each delimiter
        // gives is counted as the grid will split the line.
        c.tabs = splitLine(line, u'\t', [](QStringView, qint64) {});
        c.commas = splitLine(line, u',', [](QStringView, qint64) {});
        c.blanks = splitLine(line, u' ', [&](QStringView, qint64) { ++c.words; });
        c.own = ownDelimiter(line);
        return c;
    }
    bool inWord = false;
    for (const QChar ch : line) {
        const char16_t u = ch.unicode();
        if (u == u' ') {
            ++c.blanks;
            inWord = false;
            continue;
        }
        if (u == u'\t')
            ++c.tabs;
        else if (u == u',')
            ++c.commas;
        if (!inWord) {
            ++c.words;
            inWord = true;
        }
    }
    c.own = c.tabs > 0 ? u'\t' : c.commas > 0 ? u',' : c.blanks > 0 ? u' ' : 0;
    return c;
}

// Calls add(field, number from 1) for every field of the line as the
// delimiter splits it (splitLine); nothing without a delimiter.
template <typename Add>
void forEachField(QStringView line, const QString &delimiter, Add &&add, bool quotes = true)
{
    if (!delimiter.isEmpty())
        splitLine(line, delimiter.at(0).unicode(), add, quotes);
}

// The text a field shows, trimmed. A field that begins with a double quote
// shows what stands between its quotes, with "" read as one quote: a view
// of the line where the text stands in it as it is, else a text built into
// `built`.
QStringView quotedCellText(QStringView field, QString &built)
{
    // Most cells neither begin nor end with a blank nor begin with a quote:
    // they show as they stand, without the general trim.
    if (field.isEmpty())
        return field;
    const char16_t first = field.front().unicode();
    const char16_t last = field.back().unicode();
    if (first > u' ' && first < 0x80 && first != u'"' && last > u' ' && last < 0x80)
        return field;
    const QStringView t = field.trimmed();
    if (t.isEmpty() || t.front().unicode() != u'"')
        return t;
    const qsizetype close = closingQuote(t.data(), 0, t.size());
    if (close < 0)
        return t;
    const QStringView inner = t.sliced(1, close - 1);
    const bool doubled = inner.contains(u'"');
    const QStringView after = t.sliced(close + 1);
    if (!doubled && after.isEmpty())
        return inner.trimmed();
    built = inner.toString();
    if (doubled)
        built.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    built += after;
    built = built.trimmed();
    return built;
}

// The text a cell shows (quotedCellText). A quoted cell that runs across
// lines keeps each line break as one "\n", as notes keep them, whatever
// line ends the file has.
QStringView cellText(QStringView field, QString &built)
{
    const QStringView shown = quotedCellText(field, built);
    if (!shown.contains(u'\r'))
        return shown;
    QString text = shown.toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    built = std::move(text);
    return built;
}

// The records of a column file, each a row of the preview: a line, or
// several when a quoted cell runs across line breaks, as spreadsheets write
// a cell with a line break in it (Alt+Enter). A quote opens such a cell at
// the start of a line or after a TAB, comma or blank (and blanks), whichever
// delimiter the file turns out to use; a quote that no later quote closes is
// text as it stands on its own line. Line ends are LF, CRLF or CR.
class RecordReader {
public:
    explicit RecordReader(QStringView text)
        : text_(text)
    {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // The lines of the records given so far.
    qint64 lines() const { return line_; }
    // The number (from 1) of the first line of the record next() gave last.
    qint64 firstLine() const { return firstLine_; }
    // Whether that record took more than one line.
    bool spansLines() const { return spansLines_; }
    // Whether that record holds a double quote anywhere.
    bool quoted() const { return quoted_; }

    // The next record, its inner line ends included, its last one not.
    QStringView next()
    {
        const qsizetype n = text_.size();
        const QChar *p = text_.data();
        const qsizetype start = pos_;
        qsizetype i = pos_;
        bool cellStart = true;
        spansLines_ = false;
        quoted_ = false;
        qsizetype end = n;
        for (;;) {
            // One walk finds the line's end and whether it holds a quote.
            qsizetype eol = i;
            bool quote = false;
            while (eol < n) {
                const char16_t u = p[eol].unicode();
                if (u <= u'"') {
                    if (isLineEnd(u))
                        break;
                    quote = quote || u == u'"';
                }
                ++eol;
            }
            quoted_ = quoted_ || quote;
            // Where the line holds no quote, the record ends with it.
            qsizetype resume = -1;
            if (quote) {
                for (qsizetype j = i; j < eol; ++j) {
                    const char16_t u = p[j].unicode();
                    if (u == u'\t' || u == u',' || u == u' ') {
                        cellStart = true;
                        continue;
                    }
                    if (u == u'"' && cellStart) {
                        const qsizetype close = closingQuote(p, j, n);
                        if (close >= eol) {
                            resume = close + 1;
                            break;
                        }
                        if (close >= 0)
                            j = close;
                    }
                    cellStart = false;
                }
            }
            if (resume < 0) {
                end = eol;
                break;
            }
            // The cell closed on a later line: the record goes on after it.
            i = resume;
            cellStart = false;
            spansLines_ = true;
        }
        firstLine_ = line_ + 1;
        line_ += 1 + (spansLines_ ? lineEnds(text_.sliced(start, end - start)) : 0);
        pos_ = end;
        if (pos_ < n)
            pos_ += (p[pos_].unicode() == u'\r' && pos_ + 1 < n && p[pos_ + 1].unicode() == u'\n') ? 2 : 1;
        return text_.sliced(start, end - start);
    }

private:
    // Line ends within a record: CRLF counts as one.
    static qint64 lineEnds(QStringView record)
    {
        qint64 count = 0;
        const qsizetype n = record.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = record[i].unicode();
            if (u == u'\n' || (u == u'\r' && (i + 1 >= n || record[i + 1].unicode() != u'\n')))
                ++count;
        }
        return count;
    }

    QStringView text_;
    qsizetype pos_ = 0;
    qint64 line_ = 0;
    qint64 firstLine_ = 0;
    bool spansLines_ = false;
    bool quoted_ = false;
};

// Every record of the text (RecordReader), with its index r from 0, the
// number of its first line, whether it spans lines and whether it holds a
// quote; an empty text is one empty record. Returns the number of lines.
template <typename Visit>
qint64 forEachRecord(QStringView text, Visit &&visit)
{
    if (text.isEmpty()) {
        visit(QStringView(), qint64(0), qint64(1), false, false);
        return 1;
    }
    RecordReader reader(text);
    qint64 r = 0;
    while (!reader.atEnd()) {
        const QStringView record = reader.next();
        visit(record, r++, reader.firstLine(), reader.spansLines(), reader.quoted());
    }
    return reader.lines();
}

} // namespace

ColumnScan scanColumns(QStringView text)
{
    // Records (lines, or several for a quoted cell across line breaks) by
    // the delimiter they would choose for themselves, and the widest split
    // each delimiter gives.
    qint64 tabLines = 0, commaLines = 0, blankLines = 0;
    qsizetype maxTabs = 0, maxCommas = 0, maxWords = 0;
    QStringView firstLine;
    qint64 lineCount = 0;
    forEachRecord(text, [&](QStringView line, qint64 r, qint64, bool, bool quoted) {
        ++lineCount;
        if (r == 0)
            firstLine = line;
        const LineCounts c = countLine(line, quoted);
        if (c.own == u'\t')
            ++tabLines;
        else if (c.own == u',')
            ++commaLines;
        else if (c.own == u' ')
            ++blankLines;
        maxTabs = std::max(maxTabs, c.tabs);
        maxCommas = std::max(maxCommas, c.commas);
        maxWords = std::max(maxWords, c.words);
    });

    ColumnScan scan;
    scan.lines = lineCount;
    // One footer or note line must not decide how every other line splits:
    // the delimiter is the one most lines use.
    qsizetype fields = 0;
    if (tabLines > 0 && tabLines >= commaLines && tabLines >= blankLines) {
        scan.delimiter = QStringLiteral("\t");
        fields = maxTabs + 1;
    } else if (commaLines > 0 && commaLines >= blankLines) {
        scan.delimiter = QStringLiteral(",");
        fields = maxCommas + 1;
    } else if (blankLines > 0) {
        scan.delimiter = QStringLiteral(" ");
        fields = maxWords;
    }
    if (!scan.delimiter.isEmpty()) {
        if (fields > kMaxFields) {
            scan.tooManyFields = true;
            fields = kMaxFields;
        }
        scan.nColumns = qint64(fields) + 1;
    }

    if (firstLine.contains(kDateTimeLabel, Qt::CaseInsensitive)) {
        scan.hasDateTime = true;
        // Blanks split the label itself, so no blank-separated field holds it.
        if (scan.delimiter != QLatin1String(" ")) {
            forEachField(firstLine, scan.delimiter, [&](QStringView field, qint64 number) {
                if (scan.dateTimeField == 0 && field.contains(kDateTimeLabel, Qt::CaseInsensitive))
                    scan.dateTimeField = number;
            });
        }
    }
    return scan;
}

qint64 gridColumnCount(const ColumnScan &scan)
{
    const qint64 c = scan.nColumns + (scan.hasDateTime ? kDateColumns : 0);
    return std::max<qint64>(c, 1);
}

QStringList assignmentRows(const ColumnScan &scan)
{
    QStringList rows;
    const qint64 n = gridColumnCount(scan) - 1;
    rows.reserve(n + 1);
    rows << QString();
    for (qint64 k = 1; k <= n; ++k)
        rows << QString::number(k);
    return rows;
}

namespace {

struct DateViews {
    QStringView year, month, day, time;
};

DateViews cutDate(QStringView dateText)
{
    const QStringView t = dateText.trimmed();
    DateViews parts;
    // Year, month and day stand between the "-" before the first blank, so
    // that unpadded dates (2015-6-1 9:05) cut as well as padded ones.
    const qsizetype blank = t.indexOf(u' ');
    const QStringView date = blank < 0 ? t : t.first(blank);
    int n = 0;
    for (QStringView field : date.tokenize(u'-')) {
        if (n == 0)
            parts.year = field;
        else if (n == 1)
            parts.month = field;
        else if (n == 2)
            parts.day = field;
        ++n;
    }
    parts.time = blank < 0 ? t : t.sliced(blank + 1).trimmed();
    return parts;
}

} // namespace

DateTextParts cutDateText(QStringView dateText)
{
    const DateViews v = cutDate(dateText);
    return {v.year.toString(), v.month.toString(), v.day.toString(), v.time.toString()};
}

namespace {

// The date part headings of the first row, as negative starts.
const QString kDateHeadings[] = {QStringLiteral("Year"), QStringLiteral("Month"),
                                 QStringLiteral("Day"), QStringLiteral("Time")};

} // namespace

PreviewTable::PreviewTable(QString text, const ColumnScan &scan)
    : text_(std::move(text))
    , columns_(gridColumnCount(scan))
{
    const QStringView all(text_);
    const qsizetype dataCells = qsizetype(columns_ - 1);
    const qsizetype shown = std::min(dataCells, kMaxTexts);
    // Where a cell's text is kept: a view of the text as a place in it, a
    // text built from a quoted cell as its own entry.
    QString built;
    qsizetype rowStart = 0;
    const auto at = [&](QStringView v) -> Span {
        if (v.isEmpty())
            return Span{};
        if (v.data() >= all.data() && v.data() < all.data() + all.size()) {
            const qsizetype start = qsizetype(v.data() - all.data()) - rowStart;
            if (start <= std::numeric_limits<qint32>::max()
                && v.size() <= std::numeric_limits<quint32>::max())
                return Span{qint32(start), quint32(v.size())};
        }
        built_.push_back(v.toString());
        return Span{kFirstBuilt - qint32(built_.size() - 1), 0};
    };
    const size_t rowsAhead = size_t(std::max<qint64>(scan.lines, 1));
    spans_.reserve(rowsAhead * size_t(dataCells));
    rowStarts_.reserve(rowsAhead);
    const auto addRow = [&](QStringView line, qint64 r, qint64 firstLine, bool spansLines, bool quoted) {
        rowStart = all.isEmpty() ? 0 : qsizetype(line.data() - all.data());
        rowStarts_.push_back(rowStart);
        // Rows are numbered by their first line; the numbers are kept once a
        // row has taken more than one.
        if (firstLine != r + 1 && firstLines_.empty()) {
            firstLines_.reserve(size_t(std::max<qint64>(scan.lines, 1)));
            for (qint64 k = 1; k <= r; ++k)
                firstLines_.push_back(k);
        }
        if (!firstLines_.empty())
            firstLines_.push_back(firstLine);
        qsizetype filled = 0;
        const auto add = [&](Span span) {
            if (filled < shown) {
                spans_.push_back(span);
                ++filled;
            }
        };
        QStringView dateField;
        const auto addField = [&](QStringView field, qint64 number) {
            if (number == scan.dateTimeField)
                dateField = field;
            // Only a record that spans lines holds line breaks in its cells.
            add(at(spansLines ? cellText(field, built) : quotedCellText(field, built)));
        };
        forEachField(line, scan.delimiter, addField, quoted);
        if (scan.hasDateTime) {
            // The date parts follow the line's own last field.
            if (r == 0) {
                for (qint32 k = 0; k < 4; ++k)
                    add(Span{-1 - k, 0});
            } else {
                QString builtDate;
                const DateViews parts = cutDate(quotedCellText(dateField, builtDate));
                for (QStringView part : {parts.year, parts.month, parts.day, parts.time})
                    add(at(part));
            }
        }
        for (; filled < dataCells; ++filled)
            spans_.push_back(Span{});
        ++rows_;
    };
    lines_ = forEachRecord(all, addRow);
}

QString PreviewTable::cell(qint64 row, qint64 column) const
{
    if (column == 0 && row >= 0 && row < rows_)
        return QString::number(lineNumber(row));
    return cellView(row, column).toString();
}

QStringView PreviewTable::cellView(qint64 row, qint64 column) const
{
    if (row < 0 || row >= rows_ || column < 1 || column >= columns_)
        return QStringView();
    const Span &span = spans_[size_t(row * (columns_ - 1) + column - 1)];
    if (span.start <= kFirstBuilt)
        return built_[size_t(kFirstBuilt - span.start)];
    if (span.start < 0)
        return kDateHeadings[-1 - span.start];
    return QStringView(text_).sliced(rowStarts_[size_t(row)] + span.start, qsizetype(span.length));
}

qint64 PreviewTable::lineNumber(qint64 row) const
{
    return firstLines_.empty() || row < 0 || row >= rows_ ? row + 1 : firstLines_[size_t(row)];
}

qint64 PreviewTable::lastLineNumber(qint64 row) const
{
    // A row ends where the next begins; the last, with the text.
    if (row == rows_ - 1)
        return lines_;
    return row < 0 || row >= rows_ ? row + 1 : lineNumber(row + 1) - 1;
}

qint64 PreviewTable::firstRowFrom(qint64 line) const
{
    if (firstLines_.empty())
        return std::clamp<qint64>(line - 1, 0, rows_);
    return qint64(std::lower_bound(firstLines_.begin(), firstLines_.end(), line) - firstLines_.begin());
}

QStringList PreviewTable::rowCells(qint64 row) const
{
    QStringList cells;
    if (row < 0 || row >= rows_)
        return cells;
    for (qint64 c = 0; c < columns_; ++c)
        cells << cell(row, c);
    return cells;
}

ColumnFileText readTextFile(const QString &path)
{
    ColumnFileText out;
    QFile file(path);
    if (const auto why = toolkit::openForReading(file, toolkit::maxFileSize::columnFile)) {
        qCWarning(lcImport).noquote() << "Column file" << path << "not read:" << *why;
        out.problem = FileProblem::CannotOpen;
        out.why = *why;
        return out;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcImport).noquote() << "Column file" << path << "not read:" << file.errorString();
        out.problem = FileProblem::CannotOpen;
        out.why = file.errorString();
        return out;
    }
    out.text = toolkit::decodeOutsideText(bytes, &out.replaced);
    // Text has no NUL character: a file that decodes to one is binary.
    if (out.text.contains(QChar(u'\0'))) {
        qCWarning(lcImport).noquote()
            << "Column file" << path << "refused: it holds NUL characters, so it is no text";
        out.text.clear();
        out.replaced = {};
        out.problem = FileProblem::NotText;
    }
    return out;
}

} // namespace columns
