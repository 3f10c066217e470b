#pragma once
// Tables whose lines end the interval or the sample rows, or seem to: blank
// lines, a spreadsheet's rows of TABs, rows cut short between whole rows and
// lines too short to be rows after the last one. The reader's tests check
// what each gives; the window tests read each as a file and as a paste and
// require the same section or the same refusal.

#include "io/section_table/table_builder.h"
#include "io/section_table/table_format.h"

#include <QString>

#include <vector>

namespace tabletest {

struct TableEnd {
    const char *what = "";
    QString text;
    // Read: the interval and sample IDs, by the number of the first interval
    // they name ("A1" lies in interval 1), and the lines not read after the rows.
    int intervals = 0;
    QStringList samples;
    qint64 unreadLine = 0;
    qint64 unreadCount = 0;
    // Refused: the line and the reason.
    qint64 refusedLine = 0;
    QString reason;
};

inline std::vector<TableEnd> tableEnds()
{
    const QString h = sectiontable::headerText(3, u"m") + u'\n';
    const QString sh = sectiontable::sampleHeaderText() + u'\n';
    const auto iv = [](int n) { return intervalRow(n, n) + u'\n'; };
    const auto smp = [](const QString &id, int n) { return sampleRow(id, n, 0.5, 0.5) + u'\n'; };
    const auto cut = [](int fields) { return intervalRow(9, 1, {}, fields) + u'\n'; };
    const QString tabs = QString(28, u'\t') + u'\n';
    const auto cutRow = [](qint64 fields) {
        return QStringLiteral("the row has %1 fields; an interval row needs at least 25").arg(fields);
    };
    const QStringList a = {QStringLiteral("A1")};
    const QStringList ab = {QStringLiteral("A1"), QStringLiteral("B2")};
    const auto reads = [](const char *what, const QString &text, int intervals,
                          const QStringList &samples = {}, qint64 unreadLine = 0, qint64 unreadCount = 0) {
        TableEnd c;
        c.what = what;
        c.text = text;
        c.intervals = intervals;
        c.samples = samples;
        c.unreadLine = unreadLine;
        c.unreadCount = unreadCount;
        return c;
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
        refused("a row of 12 fields before the samples", h + iv(1) + cut(12) + u'\n' + sh + smp("A1", 1), 3,
                cutRow(12)),
        refused("a row of 18 fields between rows", h + iv(1) + cut(18) + iv(2), 3, cutRow(18)),
        refused("a sample row of 13 fields between samples",
                h + iv(1) + u'\n' + sh + smp("A1", 1) + sampleRow(QStringLiteral("X"), 1, 0, 0, {}, 13)
                    + u'\n' + smp("B1", 1),
                6, QStringLiteral("the row has 13 fields; a sample row needs at least 14")),
        refused("a header and a cut row only", h + cut(10), 2, cutRow(10)),
        reads("a header alone", h, 0),
        reads("a header and the sample header", h + u'\n' + sh, 0),
        reads("a cut row after the last row", h + iv(1) + iv(2) + cut(10), 2, {}, 4, 1),
        reads("a cut row without a line end after the last row",
              h + iv(1) + iv(2) + intervalRow(3, 3, {}, 12), 2, {}, 4, 1),
        reads("lines after an empty line after the samples",
              h + iv(1) + u'\n' + sh + smp("A1", 1) + u'\n' + QStringLiteral("end of the samples\n") + tabs
                  + QStringLiteral("x\ty\n"),
              1, a, 7, 2),
    };
}

} // namespace tabletest
