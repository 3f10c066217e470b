#pragma once
// Builds section data tables in code for the reader's tests.

#include "io/section_table/section_table_reader.h"

#include <QStringList>

#include <map>

namespace tabletest {

// Replaces fields by position, then cuts the row to `fieldCount` fields or
// pads it with "_", and joins it.
inline QString shapedRow(QStringList f, const std::map<int, QString> &cells, int fieldCount)
{
    for (const auto &[pos, text] : cells)
        f[pos] = text;
    while (f.size() > fieldCount)
        f.removeLast();
    while (f.size() < fieldCount)
        f.append(QStringLiteral("_"));
    return f.join(u'\t');
}

// A version-3 interval row of plain values, shaped as shapedRow says.
inline QString intervalRow(int number, double thickness, const std::map<int, QString> &cells = {},
                           int fieldCount = 29)
{
    QStringList f = {QString::number(number), QStringLiteral("Sandstone"),
                     QString::number(thickness), QStringLiteral("0"), QStringLiteral("_"),
                     QStringLiteral("_"), QStringLiteral("_"), QStringLiteral("_"),
                     QStringLiteral("_"), QStringLiteral("_"), QStringLiteral("1.0"),
                     QStringLiteral("100.0"), QStringLiteral("1.0"), QStringLiteral("2021"),
                     QStringLiteral("06"), QStringLiteral("15"), QStringLiteral("10:00:00"),
                     QStringLiteral("_"), QStringLiteral("_"), QStringLiteral("Tape"),
                     QStringLiteral("255255000"), QStringLiteral("50"), QStringLiteral("_"),
                     QStringLiteral("_"), QStringLiteral("_"), QStringLiteral("_"),
                     QStringLiteral("000000000"), QStringLiteral("_"), QStringLiteral("0")};
    return shapedRow(std::move(f), cells, fieldCount);
}

// A sample row of 15 plain fields, shaped as shapedRow says.
inline QString sampleRow(const QString &id, int intervalNumber, double inInterval,
                         double aboveBase, const std::map<int, QString> &cells = {},
                         int fieldCount = 15)
{
    QStringList f = {id, QString::number(intervalNumber), QString::number(inInterval),
                     QString::number(aboveBase), QStringLiteral("_"), QStringLiteral("_"),
                     QStringLiteral("5"), QStringLiteral("100"), QStringLiteral("10"),
                     QStringLiteral("2021"), QStringLiteral("06"), QStringLiteral("15"),
                     QStringLiteral("_"), QStringLiteral("Rock"), QStringLiteral("_")};
    return shapedRow(std::move(f), cells, fieldCount);
}

// Header, rows, and (when there are samples) an empty line, the sample
// header and the sample rows; every line ends with LF.
inline QString table(const QStringList &rows, const QStringList &samples = {},
                     const QString &unit = QStringLiteral("m"), int version = 3)
{
    QString out = sectiontable::headerText(version, unit) + u'\n';
    for (const QString &r : rows)
        out += r + u'\n';
    if (!samples.isEmpty()) {
        out += u'\n' + sectiontable::sampleHeaderText() + u'\n';
        for (const QString &s : samples)
            out += s + u'\n';
    }
    return out;
}

} // namespace tabletest
