#pragma once
// The cells of the text tables the program writes (the section data table,
// the SedLog export), appended straight to UTF-8 bytes without a QString per
// cell. Each is the fast twin of a toolkit form (decimalText, Format,
// localDateParts) and gives the same text; every one is in the C locale.
// Texts are appended by toolkit::appendCleanField (toolkit/text.h).

#include "toolkit/color.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"

#include <QByteArray>

namespace toolkit {

/// decimalText(v). A value that is not finite is written as 0, so that every
/// cell reads back as a number.
void appendDecimal(QByteArray &out, double v);
/// An exported number: decimalText(exportRounded(v)), 0 for a value that is
/// not finite. Every number of the SVG and SedLog exports is written so.
void appendExportDecimal(QByteArray &out, double v);
/// A whole number in plain decimal digits.
void appendInteger(QByteArray &out, qint64 v);
/// Format(v, "#######.0"), which "#####.0" equals: .0, .5, 12.3, -3.2; the
/// minus sign is kept. Not finite: ".0".
void appendOneDecimal(QByteArray &out, double v);
/// Format(v, "00"): at least two digits (7 -> "07", 2015 -> "2015").
void appendTwoDigits(QByteArray &out, qint64 v);
/// A colour as RRRGGGBBB, each channel as Format(channel, "000"); the
/// transparency byte is not written.
void appendColourDigits(QByteArray &out, Color c);

// The same cells written to a character buffer, for a writer that gathers a
// row's cells before it appends them; each returns the end of what it wrote.
/// Room for every text of writeInteger and writeTwoDigits.
constexpr int kIntegerCharsMax = 24;
/// Room for every text of writeOneDecimal (the largest double has 309 whole digits).
constexpr int kOneDecimalCharsMax = 320;
char *writeDecimal(char *out, double v); // at most kDecimalCharsMax characters
char *writeInteger(char *out, qint64 v);
char *writeOneDecimal(char *out, double v);
char *writeTwoDigits(char *out, qint64 v);
char *writeColourDigits(char *out, Color c); // 9 characters

// Local dates for the rows of one table. The time zone in force is read once,
// when the object is made, not once per row.
class TableDates {
public:
    TableDates();
    /// localDateParts(seconds); a moment that is not finite or lies outside the
    /// years 1 to 9999 (which no reader takes back) gives the date of 0, as an
    /// interval never dated.
    DateParts at(double secondsSince1970) const;
};

} // namespace toolkit
