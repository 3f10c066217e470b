#pragma once
// Tables whose lines end the interval or the sample rows, or seem to: blank
// lines, a spreadsheet's rows of TABs, rows cut short between whole rows and
// lines too short to be rows after the last one; and tables that read with
// something to tell: rows wider or narrower than their columns, grain sizes
// their lithology does not know, bytes that are not UTF-8. The reader's tests
// check what each gives; the window tests read each as a file and as a paste
// and require the same section or the same refusal, and the same words.

#include "io/section_table/table_builder.h"
#include "io/section_table/table_format.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace tabletest {

struct TableEnd {
    const char *what = "";
    QString text;
    QByteArray raw; // the bytes, when they are not the text in UTF-8
    QByteArray bytes() const { return raw.isEmpty() ? text.toUtf8() : raw; }
    // Read: the interval and sample IDs, by the number of the first interval
    // they name ("A1" lies in interval 1), and the lines not read after the rows.
    int intervals = 0;
    QStringList samples;
    qint64 unreadLine = 0;
    qint64 unreadCount = 0;
    QString told; // what the user is told after the read (readNotesText)
    // Refused: the line and the reason.
    qint64 refusedLine = 0;
    QString reason;
};

inline std::vector<TableEnd> tableEnds()
{
    const QString h = sectiontable::headerText(3, u"m") + u'\n';
    const QString sh = sectiontable::sampleHeaderText() + u'\n';
    const auto iv = [](int n) { return intervalRow(n, n) + u'\n'; };
    // 0.5 above the base of interval n, the intervals being 1, 2, ... thick.
    const auto smp = [](const QString &id, int n) {
        return sampleRow(id, n, 0.5, n * (n - 1) / 2.0 + 0.5) + u'\n';
    };
    const auto cut = [](int fields) { return intervalRow(9, 1, {}, fields) + u'\n'; };
    const QString tabs = QString(28, u'\t') + u'\n';
    const auto cutRow = [](qint64 fields) {
        return QStringLiteral("the row has %1 fields; an interval row needs at least 25").arg(fields);
    };
    const QStringList a = {QStringLiteral("A1")};
    const QStringList ab = {QStringLiteral("A1"), QStringLiteral("B2")};
    const auto reads = [](const char *what, const QString &text, int intervals,
                          const QStringList &samples = {}, qint64 unreadLine = 0, qint64 unreadCount = 0,
                          const QString &told = {}) {
        TableEnd c;
        c.what = what;
        c.text = text;
        c.intervals = intervals;
        c.samples = samples;
        c.unreadLine = unreadLine;
        c.unreadCount = unreadCount;
        c.told = told;
        return c;
    };
    const auto notRead = [](qint64 line, qint64 fields) {
        return QStringLiteral("line %1 was not read: it has %2 fields, too few for a row")
            .arg(line)
            .arg(fields);
    };
    const auto refused = [](const char *what, const QString &text, qint64 line, const QString &reason) {
        TableEnd c;
        c.what = what;
        c.text = text;
        c.refusedLine = line;
        c.reason = reason;
        return c;
    };
    return {
        reads("as the writer writes it", h + iv(1) + iv(2) + u'\n' + sh + smp("A1", 1) + smp("B2", 2), 2, ab),
        reads("an empty line between interval rows", h + iv(1) + u'\n' + iv(2) + u'\n' + sh + smp("A1", 1), 2,
              a),
        reads("rows of TABs between rows and tables",
              h + iv(1) + tabs + iv(2) + tabs + sh + tabs + smp("A1", 1) + tabs + smp("B2", 2) + tabs, 2, ab),
        reads("a line of blanks between rows", h + iv(1) + QStringLiteral("   \n") + iv(2), 2),
        reads("empty lines among the samples",
              h + iv(1) + iv(2) + u'\n' + sh + smp("A1", 1) + u'\n' + u'\n' + smp("B2", 2), 2, ab),
        reads("the sample header straight after the rows", h + iv(1) + iv(2) + sh + smp("A1", 1), 2, a),
        refused("a row of 10 fields between rows", h + iv(1) + cut(10) + iv(2), 3, cutRow(10)),
        refused("a row of 12 fields after an empty line", h + iv(1) + u'\n' + cut(12) + iv(2), 4, cutRow(12)),
        refused("a row of 18 fields between rows", h + iv(1) + cut(18) + iv(2), 3, cutRow(18)),
        refused("a row of 24 fields between rows", h + iv(1) + cut(24) + u'\n' + iv(2), 3, cutRow(24)),
        refused("a sample row of 13 fields between samples",
                h + iv(1) + u'\n' + sh + smp("A1", 1) + sampleRow(QStringLiteral("X"), 1, 0, 0, {}, 13)
                    + u'\n' + smp("B1", 1),
                6, QStringLiteral("the row has 13 fields; a sample row needs at least 14")),
        refused("a header and a cut row only", h + cut(10), 2, cutRow(10)),
        reads("a header alone", h, 0),
        reads("a header and the sample header", h + u'\n' + sh, 0),
        reads("a cut row after the last row", h + iv(1) + iv(2) + cut(10), 2, {}, 4, 1, notRead(4, 10)),
        reads("a cut row without a line end after the last row",
              h + iv(1) + iv(2) + intervalRow(3, 3, {}, 12), 2, {}, 4, 1, notRead(4, 12)),
        reads("lines after an empty line after the samples",
              h + iv(1) + u'\n' + sh + smp("A1", 1) + u'\n' + QStringLiteral("end of the samples\n") + tabs
                  + QStringLiteral("x\ty\n"),
              1, a, 7, 2,
              QStringLiteral("line 7 and 1 line after it were not read: they have too few fields for a row")),
        // The last interval row cut short, with nothing but the samples or
        // the end after it: the whole rows open, and it is told.
        reads("the last row cut to 14 fields", h + iv(1) + iv(2) + cut(14), 2, {}, 4, 1, notRead(4, 14)),
        reads("the last row cut to 24 fields, no line end", h + iv(1) + iv(2) + intervalRow(3, 3, {}, 24), 2,
              {}, 4, 1, notRead(4, 24)),
        reads("the last row cut to 20 fields, then the samples",
              h + iv(1) + cut(20) + u'\n' + sh + smp("A1", 1), 1, a, 3, 1, notRead(3, 20)),
        reads("a row of 12 fields before the samples", h + iv(1) + cut(12) + u'\n' + sh + smp("A1", 1), 1, a,
              3, 1, notRead(3, 12)),
        reads("cut rows at the end of both tables",
              h + iv(1) + cut(22) + sh + smp("A1", 1) + sampleRow(QStringLiteral("X"), 1, 0, 0, {}, 9)
                  + u'\n',
              1, a, 3, 2,
              QStringLiteral("line 3 and 1 line after it were not read: they have too few fields for a row")),
    };
}

// Tables that read with something to tell the user.
inline std::vector<TableEnd> tablesWithNotes()
{
    const QString h = sectiontable::headerText(3, u"m") + u'\n';
    const QString sh = sectiontable::sampleHeaderText() + u'\n';
    const auto reads = [](const char *what, const QString &text, int intervals, const QString &told,
                          const QByteArray &raw = {}, const QStringList &samples = {}) {
        TableEnd c;
        c.what = what;
        c.text = text;
        c.raw = raw;
        c.intervals = intervals;
        c.samples = samples;
        c.told = told;
        return c;
    };

    // Rows of 25 to 31 fields: what a row holds is read, cells after its
    // 29th that are not empty are told. A sample row of 16 fields likewise.
    const auto formation = [](int n) -> std::map<int, QString> {
        return {{25, QStringLiteral("F%1").arg(n)},
                {26, QStringLiteral("010020030")},
                {27, QStringLiteral("40")},
                {28, QStringLiteral("3000")}};
    };
    QString wide = h;
    for (int n = 25; n <= 29; ++n)
        wide += intervalRow(n - 24, 1, formation(n), n) + u'\n';
    wide += intervalRow(6, 1, formation(30), 29) + QStringLiteral("\t\n");
    wide += intervalRow(7, 1, formation(30), 29) + QStringLiteral("\tspare\n");
    wide += intervalRow(8, 1, formation(31), 29) + QStringLiteral("\t\tx\n");
    wide += sh + sampleRow(QStringLiteral("A1"), 1, 0.5, 0.5, {}, 15) + QStringLiteral("\t\n")
        + sampleRow(QStringLiteral("B1"), 1, 0.5, 0.5, {}, 15) + QStringLiteral("\tnote\n");

    // Grain sizes the row's lithology class does not know: left empty.
    const auto sizes = [](int n, const char *lithology, const char *top, const char *base) {
        return intervalRow(n, 1,
                           {{1, QString::fromLatin1(lithology)},
                            {23, QString::fromLatin1(top)},
                            {24, QString::fromLatin1(base)}})
            + u'\n';
    };
    const QString grains = h + sizes(1, "Sandstone", "si", "si") + sizes(2, "Sandstone", "silt", "gr")
        + sizes(3, "Limestone", "silt", "pack") + sizes(4, "Sandstone", "x", "_")
        + sizes(5, "Sandstone", "si", "") + sizes(6, "Sandstone", "f", "VF");

    // Bytes that are not UTF-8 in a UTF-8 table: replaced and told, and a
    // table cut inside a character still opens.
    const QString noted = h + intervalRow(1, 1, {{18, QStringLiteral("@")}}) + u'\n' + intervalRow(2, 1)
        + u'\n';
    QByteArray oneByte = noted.toUtf8();
    oneByte.replace("@", "\xE9t\xE9");
    // Cut in its last cell, the formation: a row of 26 fields.
    QByteArray cut =
        (h + intervalRow(1, 1) + u'\n' + intervalRow(2, 1, {{25, QStringLiteral("caf@")}}, 26)).toUtf8();
    cut.replace("@", "\xC3");
    cut.chop(cut.size() - cut.indexOf('\xC3') - 1);

    // More such bytes than characters of UTF-8 (the header's two "\u00B1" and
    // a note's "r\u00E9cif \u00E0 45\u00B0"): the table is still UTF-8, and its
    // header is read as it stands.
    const QString mixed = h + intervalRow(1, 1) + u'\n'
        + intervalRow(2, 1, {{18, QStringLiteral("r\u00E9cif \u00E0 45\u00B0 @")}}) + u'\n';
    QByteArray strays = mixed.toUtf8();
    strays.replace("@", "\xE9t\xE9 \xE0 l'\xEEle \x96\x93\x94\x80\xB0");

    // Version 1 ends at "Width": its rows' cells in the columns that version 2
    // added are not read, and those that hold something are told. The
    // formation columns are read from any version's row.
    const QString h1 = sectiontable::headerText(1, u"m") + u'\n';
    const QString version1 = h1 + intervalRow(1, 1, {}, 22) + u'\n'
        + intervalRow(2, 1, {{22, QStringLiteral("Sharp")}}, 23) + u'\n'
        + intervalRow(3, 1, {{22, QStringLiteral("_")}, {23, QString()}}, 24) + u'\n'
        + intervalRow(4, 1, {{24, QStringLiteral("f")}}, 25) + u'\n'
        + intervalRow(5, 1, {{25, QStringLiteral("F5")}}, 29) + u'\n';

    // Samples whose two heights disagree keep the height above the section
    // base, unless only the height within places them in their interval
    // (D1); samples outside their interval are kept where they are. Interval
    // 1 is 2.5 thick, interval 2 (base 2.5) 2 thick.
    const QString placed = h + intervalRow(1, 2.5) + u'\n' + intervalRow(2, 2) + u'\n' + u'\n' + sh
        + sampleRow(QStringLiteral("A1"), 1, 1e308, 0.5) + u'\n' + sampleRow(QStringLiteral("B2"), 2, 3, 5.5)
        + u'\n' + sampleRow(QStringLiteral("C2"), 2, 1, 3.5) + u'\n'
        + sampleRow(QStringLiteral("D1"), 1, 0.5, 4) + u'\n';

    const QString bad = QString(QChar::ReplacementCharacter);
    return {
        reads("rows of 25 to 31 fields", wide, 8,
              QStringLiteral("lines 8, 9 and 12 have cells after their last column, which were not read"), {},
              {QStringLiteral("A1"), QStringLiteral("B1")}),
        reads("grain sizes the lithology does not know", grains, 6,
              QStringLiteral(
                  "the grain sizes \"si\" (lines 2 and 6), \"gr\" (line 3), \"silt\" (line 4) and "
                  "\"x\" (line 5) are not among those of their rows' lithology and were left empty")),
        reads("one Windows-1252 word in a note", noted, 2,
              QStringLiteral("line 2 holds bytes that could not be read as text, shown as \"%1\"").arg(bad),
              oneByte),
        reads("more bytes that are not UTF-8 than characters that are", mixed, 2,
              QStringLiteral("line 3 holds bytes that could not be read as text, shown as \"%1\"").arg(bad),
              strays),
        reads("cut inside a character", QString(), 2,
              QStringLiteral("line 3 holds bytes that could not be read as text, shown as \"%1\"").arg(bad),
              cut),
        reads("version-1 rows of 22 to 29 fields", version1, 5,
              QStringLiteral("lines 3 and 5 have cells after their last column, which were not read")),
        reads("samples outside their interval or with two heights", placed, 2,
              QStringLiteral(
                  "sample \"A1\" (line 6) gave two heights that disagree: its height above the "
                  "interval base was worked out again from its height above the section base; sample "
                  "\"D1\" (line 9) gave two heights that disagree: its height above the section base "
                  "was worked out again from its height above the interval base, which alone places "
                  "it in its interval; sample \"B2\" (line 7) lies outside its interval and was kept "
                  "as it stands"),
              {}, {QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C2"), QStringLiteral("D1")}),
    };
}

} // namespace tabletest
