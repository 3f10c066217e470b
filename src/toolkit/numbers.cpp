#include "toolkit/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace toolkit {
namespace {

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

struct Pattern {
    int integerZeros = 0;     // "0" marks before the point
    bool hasPoint = false;
    int decimals = 0;         // marks after the point
    int requiredDecimals = 0; // up to the last "0" after the point
};

Pattern readPattern(const QString &pattern)
{
    Pattern p;
    for (QChar c : pattern) {
        if (c == u'.') {
            p.hasPoint = true;
        } else if (c == u'0' || c == u'#') {
            if (!p.hasPoint) {
                if (c == u'0')
                    ++p.integerZeros;
            } else {
                ++p.decimals;
                if (c == u'0')
                    p.requiredDecimals = p.decimals;
            }
        }
    }
    return p;
}

// Formats a finite value with the C locale's signs.
QString formatFinite(double value, const Pattern &p)
{
    // The shortest digits that read back as the value, so that 2.675 rounds
    // as the user sees it (to 2.68), not as its binary neighbour 2.67499...
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    const int exponent = std::stoi(sci.substr(ePos + 1));

    // Split into integer and decimal digits.
    std::string intDigits, decDigits;
    const int pointPos = exponent + 1; // digits before the point
    if (pointPos <= 0) {
        decDigits = std::string(std::size_t(-pointPos), '0') + digits;
    } else if (std::size_t(pointPos) >= digits.size()) {
        intDigits = digits + std::string(std::size_t(pointPos) - digits.size(), '0');
    } else {
        intDigits = digits.substr(0, std::size_t(pointPos));
        decDigits = digits.substr(std::size_t(pointPos));
    }

    // Round half away from zero to the pattern's decimals.
    if (decDigits.size() > std::size_t(p.decimals)) {
        const bool up = decDigits[std::size_t(p.decimals)] >= '5';
        decDigits.resize(std::size_t(p.decimals));
        if (up) {
            std::string all = intDigits + decDigits;
            int i = int(all.size()) - 1;
            for (; i >= 0; --i) {
                if (all[std::size_t(i)] == '9') {
                    all[std::size_t(i)] = '0';
                } else {
                    ++all[std::size_t(i)];
                    break;
                }
            }
            if (i < 0)
                all.insert(all.begin(), '1');
            intDigits = all.substr(0, all.size() - decDigits.size());
            decDigits = all.substr(all.size() - decDigits.size());
        }
    }
    decDigits.resize(std::size_t(p.decimals), '0');

    const auto firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? std::string() : intDigits.substr(firstNonZero);
    const bool isZero = intDigits.empty() && decDigits.find_first_not_of('0') == std::string::npos;

    while (int(decDigits.size()) > p.requiredDecimals && decDigits.back() == '0')
        decDigits.pop_back();
    if (int(intDigits.size()) < p.integerZeros)
        intDigits.insert(0, std::size_t(p.integerZeros) - intDigits.size(), '0');

    std::string out;
    if (value < 0 && !isZero)
        out += '-';
    out += intDigits;
    if (p.hasPoint && !decDigits.empty()) {
        out += '.';
        out += decDigits;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// Text as plain ASCII without surrounding blanks; nothing when the text holds
// any other character, which no number of ours has.
std::optional<std::string> asciiTrimmed(QStringView text)
{
    text = text.trimmed();
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        if (c.unicode() >= 128)
            return std::nullopt;
        out += char(c.unicode());
    }
    return out;
}

// The ASCII text of a number as std::from_chars reads it: without the
// surrounding blanks and without a leading "+" that is followed by a digit or
// a point. Nothing for empty text or text with other than ASCII characters.
std::optional<std::string> numberText(QStringView text)
{
    auto ascii = asciiTrimmed(text);
    if (!ascii)
        return std::nullopt;
    if (ascii->size() >= 2 && (*ascii)[0] == '+' && (*ascii)[1] != '+' && (*ascii)[1] != '-')
        ascii->erase(0, 1);
    if (ascii->empty())
        return std::nullopt;
    return ascii;
}

// Reads a decimal number that fills all of s. A number too small for a double
// reads as 0 (or the nearest tiny value); one too large gives nothing.
std::optional<double> readDecimal(std::string_view s)
{
    const char *end = s.data() + s.size();
    double value = 0;
    const auto res = std::from_chars(s.data(), end, value, std::chars_format::general);
    if (res.ptr != end)
        return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        long double wide = 0;
        const auto wideRes = std::from_chars(s.data(), end, wide, std::chars_format::general);
        if (wideRes.ec != std::errc() || wideRes.ptr != end || !(std::fabs(wide) < 1))
            return std::nullopt;
        value = double(wide);
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QString Format(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return formatFinite(value, readPattern(pattern));
}

QString FormatInLocale(double value, const QString &pattern, const QLocale &locale)
{
    const QString plain = Format(value, pattern);
    if (!std::isfinite(value))
        return plain;
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    const char32_t zeroPoint = zero.isEmpty() ? U'0' : char32_t(zero.first());
    QString out;
    for (QChar c : plain) {
        if (c == u'-') {
            out += locale.negativeSign();
        } else if (c == u'.') {
            out += locale.decimalPoint();
        } else {
            const char32_t digit = zeroPoint + char32_t(c.unicode() - u'0');
            out += QString::fromUcs4(&digit, 1);
        }
    }
    return out;
}

namespace {

// The most digits that the shortest text of a double has.
constexpr int kShortestDigitsMax = 17;

// A finite, non-zero value's significant digits, correctly rounded to
// kDecimalDigits, trailing zeros dropped, with the decimal exponent of the
// first. `exact` when they are the shortest digits that read back as the
// value itself.
struct RoundedDigits {
    char digits[kShortestDigitsMax];
    int n = 0;
    int exponent = 0;
    bool negative = false;
    bool exact = false;
};

// Reads the parts of std::to_chars's scientific text ("-d.ddde+XX") and
// returns the number of digits (at most kShortestDigitsMax).
int splitScientific(const char *p, const char *end, RoundedDigits &r)
{
    r.negative = *p == '-';
    if (r.negative)
        ++p;
    int n = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            r.digits[n++] = *p;
    ++p; // 'e'
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    r.exponent = negativeExponent ? -exponent : exponent;
    return n;
}

// Rounds the shortest digits, more than `count` of them, to `count` at the
// first digit dropped. That is the rounding of the value itself but when they
// are count + 1 ending in 5: no half-way point of the rounding lies between the
// value and its shortest digits, as such a point, of count + 1 digits, would
// then be a shorter or nearer text that reads back as the value. False for
// count + 1 digits ending in 5, whose rounding depends on which side of them
// the value lies.
bool roundShortest(RoundedDigits &r, int count)
{
    const char dropped = r.digits[count];
    if (r.n == count + 1 && dropped == '5')
        return false;
    r.n = count;
    if (dropped >= '5') {
        int i = count - 1;
        for (; i >= 0 && r.digits[i] == '9'; --i)
            r.digits[i] = '0';
        if (i >= 0) {
            ++r.digits[i];
        } else {
            r.digits[0] = '1';
            ++r.exponent;
        }
    }
    return true;
}

// The value's digits correctly rounded to `count` (at most kDecimalDigits).
RoundedDigits roundedDigits(double value, bool shortestFirst = true, int count = kDecimalDigits)
{
    RoundedDigits r;
    char sci[48];
    // The shortest digits that read back as the value are, when there are at
    // most kDecimalDigits of them, also the value correctly rounded to that
    // many: a normal double holds every decimal of up to 15 digits apart
    // from its neighbours (DBL_DIG), so no other such decimal of `count`
    // digits lies nearer.
    // Longer ones are mostly rounded as they stand (roundShortest). Both are
    // much quicker than a rounding to a given precision. Values below the
    // normal range hold fewer digits and take the rounding.
    bool rounded = false;
    if (shortestFirst && std::fabs(value) >= std::numeric_limits<double>::min()) {
        const auto shortest = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
        r.n = splitScientific(sci, shortest.ptr, r);
        if (r.n <= count) {
            r.exact = true;
            return r;
        }
        rounded = roundShortest(r, count);
    }
    if (!rounded) {
        const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific,
                                       count - 1);
        r.n = splitScientific(sci, res.ptr, r);
    }
    // Next to the largest double the rounding can go above it, to a text that
    // reads as no finite number: keep the digits below it instead.
    static constexpr char kLargest[] = "179769313486231";
    if (count == kDecimalDigits && r.exponent == 308 && std::memcmp(r.digits, kLargest, kDecimalDigits) > 0)
        std::memcpy(r.digits, kLargest, kDecimalDigits);
    while (r.n > 1 && r.digits[r.n - 1] == '0')
        --r.n;
    return r;
}

int digitsAsText(const RoundedDigits &r, char *out)
{
    const char *digits = r.digits;
    const int n = r.n;
    const int exponent = r.exponent;
    const bool negative = r.negative;

    char *o = out;
    if (negative)
        *o++ = '-';
    if (exponent >= -5 && exponent <= 15) {
        if (exponent < 0) {
            *o++ = '0';
            *o++ = '.';
            for (int k = -1; k > exponent; --k)
                *o++ = '0';
            o = std::copy(digits, digits + n, o);
        } else if (n <= exponent + 1) {
            o = std::copy(digits, digits + n, o);
            o = std::fill_n(o, exponent + 1 - n, '0');
        } else {
            o = std::copy(digits, digits + exponent + 1, o);
            *o++ = '.';
            o = std::copy(digits + exponent + 1, digits + n, o);
        }
    } else {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = '.';
            o = std::copy(digits + 1, digits + n, o);
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        if (e >= 100)
            *o++ = char('0' + e / 100);
        *o++ = char('0' + e / 10 % 10);
        *o++ = char('0' + e % 10);
    }
    return int(o - out);
}

} // namespace

int decimalChars(double value, char *out)
{
    if (!std::isfinite(value) || value == 0) { // also -0
        out[0] = '0';
        return 1;
    }
    return digitsAsText(roundedDigits(value), out);
}

int decimalCharsByRounding(double value, char *out)
{
    if (!std::isfinite(value) || value == 0) {
        out[0] = '0';
        return 1;
    }
    return digitsAsText(roundedDigits(value, false), out);
}

int exportChars(double value, char *out)
{
    // For a normal value well inside the range, the decimal text of the value
    // rounded to kExportDigits is those digits themselves: they read back as
    // one double whose shortest digits they are (no other decimal of at most
    // 15 digits reads as it). Others, the rounding of which may leave the
    // range, go the long way.
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) && magnitude >= std::numeric_limits<double>::min() && magnitude < 1e308)
        return digitsAsText(roundedDigits(value, true, kExportDigits), out);
    return decimalChars(exportRounded(value), out);
}

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buf[kDecimalCharsMax];
    return QString::fromLatin1(buf, decimalChars(value, buf));
}

int decimalCharsReadBack(double value, char *out, double &readBack)
{
    readBack = value;
    if (!std::isfinite(value) || value == 0) {
        out[0] = '0';
        return 1;
    }
    const RoundedDigits r = roundedDigits(value);
    const int n = digitsAsText(r, out);
    // Digits that read back as the value itself need no reading.
    if (!r.exact)
        readBack = readDecimal(std::string_view(out, std::size_t(n))).value_or(value);
    return n;
}

double decimalRounded(double value)
{
    char buf[kDecimalCharsMax];
    double rounded = value;
    decimalCharsReadBack(value, buf, rounded);
    return rounded;
}

double exportRounded(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   kExportDigits - 1);
    double rounded = 0;
    const auto back = std::from_chars(buf, res.ptr, rounded);
    // A value below the normal range may not read back; it is kept as it is.
    return back.ec == std::errc() && std::isfinite(rounded) ? rounded : value;
}

std::optional<double> parseReal(QStringView text)
{
    const auto s = numberText(text);
    if (!s)
        return std::nullopt;
    return readDecimal(*s);
}

bool isTooLargeNumber(QStringView text)
{
    const auto s = numberText(text);
    if (!s || readDecimal(*s))
        return false;
    const char *end = s->data() + s->size();
    double value = 0;
    const auto res = std::from_chars(s->data(), end, value, std::chars_format::general);
    if (res.ptr != end)
        return false;
    if (res.ec == std::errc())
        return std::isinf(value); // "inf"; "nan" is no number
    if (res.ec != std::errc::result_out_of_range)
        return false;
    // readDecimal keeps what a long double holds below 1 in size: held, it
    // is too large.
    long double wide = 0;
    if (std::from_chars(s->data(), end, wide, std::chars_format::general).ec == std::errc())
        return true;
    // Beyond a long double as well: its exponent, or without one its digits
    // before the point, tell whether it is too large or too small.
    const std::string_view digits(*s);
    const size_t e = digits.find_first_of("eE");
    if (e != std::string_view::npos)
        return e + 1 < digits.size() && digits[e + 1] != '-';
    return digits.substr(0, digits.find('.')).find_first_of("123456789") != std::string_view::npos;
}

std::optional<qint64> parseInteger(QStringView text)
{
    const auto s = numberText(text);
    if (!s)
        return std::nullopt;
    long long value = 0;
    const char *end = s->data() + s->size();
    const auto res = std::from_chars(s->data(), end, value);
    if (res.ec != std::errc() || res.ptr != end)
        return std::nullopt;
    return qint64(value);
}

std::optional<qint64> parseCount(QStringView text, qint64 limit)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (value > limit / 10 || value * 10 > limit - digit)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

double val(QStringView text)
{
    return leadingNumber(text).value_or(0);
}

std::optional<double> leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    std::string s;
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            s += '-';
        ++i;
    }
    bool anyDigit = false;
    while (isDigit(i)) {
        s += char(text[i++].unicode());
        anyDigit = true;
    }
    if (i < n && text[i] == u'.') {
        s += '.';
        ++i;
        while (isDigit(i)) {
            s += char(text[i++].unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // An exponent counts only when digits follow it ("2e" is 2).
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype k = i + 1;
        std::string exponent = "e";
        if (k < n && (text[k] == u'-' || text[k] == u'+'))
            exponent += char(text[k++].unicode());
        if (isDigit(k)) {
            while (isDigit(k))
                exponent += char(text[k++].unicode());
            s += exponent;
        }
    }
    return readDecimal(s);
}

std::optional<Color> parseHexColor(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'#'))
        text = text.mid(1);
    else if (text.startsWith(u"&h", Qt::CaseInsensitive))
        text = text.mid(2);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    Color c = 0;
    for (QChar ch : text) {
        const int d = ch >= u'0' && ch <= u'9' ? ch.unicode() - u'0'
            : ch >= u'a' && ch <= u'f'         ? ch.unicode() - u'a' + 10
            : ch >= u'A' && ch <= u'F'         ? ch.unicode() - u'A' + 10
                                               : -1;
        if (d < 0)
            return std::nullopt;
        c = (c << 4) | Color(d);
    }
    return c;
}

} // namespace toolkit
