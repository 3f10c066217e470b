#pragma once
// Numbers as the program shows and reads them: number patterns, the plain
// decimal text of a number, and strict and lenient reading of text.
//
// Files and clipboard texts always use the C locale (point, ASCII digits, no
// grouping); the user's number format is used only by FormatInLocale, for the
// displays that ask for it.

#include "toolkit/color.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace toolkit {

/// Formats value with a number pattern: an optional leading "-", then the
/// integer marks "#" (optional digit) and "0" (required digit), then optionally
/// "." and the decimal marks "0" (required) and "#" (optional).
///   - The value is rounded half away from zero to as many decimals as the
///     pattern has marks after the point; optional decimals that come out as
///     trailing zeros are left out, and the point when no decimal remains
///     ("#####.0#": 4 -> "4.0", 1.25 -> "1.25").
///   - The integer part keeps all its digits whatever the number of marks and is
///     padded with zeros up to the number of "0" marks; with "#" marks only, a
///     zero integer part shows no digit (0.5 with "#.0" -> ".5", 0 with
///     "-########" -> "").
///   - A negative value always gets a minus sign, with or without the leading
///     "-"; a value that rounds to zero gets none. No grouping separator.
/// Other characters in the pattern are ignored. Non-finite values give
/// "nan", "inf" or "-inf".
QString Format(double value, const QString &pattern);

/// Format in the given locale's number format (by default the user's): its
/// decimal separator, minus sign and digits, still without grouping.
QString FormatInLocale(double value, const QString &pattern, const QLocale &locale = QLocale());

/// Significant digits kept by the program's decimal text: all that a double
/// holds for sure, so that the noise of binary arithmetic (0.1 + 0.2 is
/// 0.30000000000000004) never reaches a person, while every decimal of up to
/// 15 digits that was read is written back as it stood.
constexpr int kDecimalDigits = 15;

/// The plain decimal text of a number: at most kDecimalDigits significant
/// digits, correctly rounded, trailing zeros dropped, "." as separator, "-"
/// for negatives, whole numbers without a decimal point (50 -> "50",
/// 0.1 + 0.2 -> "0.3", 100 / 25.4 -> "3.93700787401575", -0.0 -> "0").
/// Magnitudes from 1e-5 up to 1e16 are written without an exponent; others as
/// "1.5e+20" or "1e-07". The text always reads back as a finite number (next
/// to the largest double it is rounded down). Non-finite values give "nan",
/// "inf" or "-inf".
QString decimalText(double value);

/// Room for every text of decimalChars.
constexpr int kDecimalCharsMax = 32;
/// decimalText's characters for a finite value, written to `out` (at least
/// kDecimalCharsMax characters); returns how many. A value that is not finite
/// gives "0". For writers that build bytes without a QString per number.
int decimalChars(double value, char *out);
/// The same text as decimalChars, always found by rounding to kDecimalDigits
/// digits, where decimalChars first tries the shortest digits that read back
/// as the value; slower. What the tests and the writer's benchmark hold
/// decimalChars to.
int decimalCharsByRounding(double value, char *out);

/// The number that decimalText(value) reads back as: the value rounded to
/// kDecimalDigits significant digits. 0, -0 and values that are not finite are
/// returned as they are.
double decimalRounded(double value);
/// decimalChars(value, out), and in `readBack` decimalRounded(value), both
/// from the one finding of the digits: for a writer that writes a number and
/// goes on with what its text reads back as.
int decimalCharsReadBack(double value, char *out, double &readBack);

/// Significant digits kept by every export (SVG, SedLog): more than any
/// measurement or drawing carries, fewer than a double's 15 to 17, so that
/// the noise of binary arithmetic (2.22 m in centimetres is
/// 221.99999999999997) never reaches a file.
constexpr int kExportDigits = 12;

/// The value rounded to the nearest number of kExportDigits significant
/// digits; 0, -0 and values that are not finite are returned as they are.
/// Written with decimalText, it gives the shortest text of the rounded value:
/// 221.99999999999997 -> "222", 421.66666666666663 -> "421.666666667".
double exportRounded(double value);
/// decimalChars(exportRounded(value), out), found without the reading back.
int exportChars(double value, char *out);

/// Strict reading (C locale): the whole text, apart from surrounding blanks,
/// must be one decimal number ("12", "-1.5", ".5", "1e3", "+2"). Text that is no
/// number, has trailing characters, uses a comma ("1,5") or is not finite
/// ("1e999", "inf", "nan") gives nothing.
std::optional<double> parseReal(QStringView text);
/// Whether text that parseReal reads as nothing is one decimal number all
/// the same, written whole but beyond what a double holds ("1e400", "-1e999",
/// "inf"): a message says it holds kTooLargeNumber, never that it holds no
/// number. False for any other text, and for text that parseReal reads.
bool isTooLargeNumber(QStringView text);
/// What a message says a cell of isTooLargeNumber holds: the readers of
/// section tables and the imports alike ("the thickness "1e400" is a number
/// too large to use").
inline constexpr QLatin1String kTooLargeNumber{"a number too large to use"};
/// Strict reading of a whole number in the 64-bit range ("-12", "+3"; not "1.0").
std::optional<qint64> parseInteger(QStringView text);
/// A count as files write it: ASCII digits only (no sign, no blank), at most `limit`.
std::optional<qint64> parseCount(QStringView text, qint64 limit);

/// Lenient reading: the number at the start of the text (after blanks), the
/// rest ignored ("12abc" -> 12, "1,5" -> 1); 0 when the text starts with no
/// number or the number is not finite.
double val(QStringView text);
/// The number val reads, or nothing where val falls back on 0 because the
/// text starts with no finite number ("", "#VALUE!", "1e999").
std::optional<double> leadingNumber(QStringView text);

/// A colour written in hexadecimal: "#RRGGBB" or "RRGGBB" (opaque), or
/// "&hTTRRGGBB" / "TTRRGGBB" with the transparency byte. Nothing for any
/// other text.
std::optional<Color> parseHexColor(QStringView text);

} // namespace toolkit
