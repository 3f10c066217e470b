#include "toolkit/table_cells.h"

#include "toolkit/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>

namespace toolkit {

namespace {

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// The C library converts directly; TableDates reads the zone (tzset) once.
std::optional<DateParts> convert(std::time_t t)
{
    std::tm parts {};
#ifdef Q_OS_WIN
    const bool ok = localtime_s(&parts, &t) == 0;
#else
    const bool ok = localtime_r(&t, &parts) != nullptr;
#endif
    const qint64 year = qint64(parts.tm_year) + 1900;
    if (!ok || year < 1 || year > 9999)
        return std::nullopt;
    return DateParts{int(year), parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                     parts.tm_sec};
}

} // namespace

char *writeDecimal(char *out, double v) { return out + decimalChars(v, out); }

char *writeInteger(char *out, qint64 v) { return std::to_chars(out, out + kIntegerCharsMax, v).ptr; }

char *writeOneDecimal(char *out, double v)
{
    v = finiteOrZero(v);
    // As Format: the shortest digits that read back as the value, so that
    // 2.25 rounds as the user sees it (to 2.3), rounded half away from zero.
    // Those digits lie within half a unit in the last place of the value, so
    // they round as the value itself wherever no half (a multiple of 0.05 that
    // is not one of 0.1) lies that near: ten times the value, which a product
    // gives within a unit of its last place, is then clearly off its nearest
    // half, and rounds to the tenths as a whole number. Only values at or next
    // to a half, or too large for a whole number of tenths, find their digits.
    const double magnitude = std::fabs(v);
    if (magnitude < 1e15) {
        const double tenths = magnitude * 10;
        const double whole = std::floor(tenths);
        const double offHalf = tenths - whole - 0.5;
        if (std::fabs(offHalf) > tenths * 0x1p-40) {
            const quint64 n = quint64(whole) + (offHalf > 0 ? 1 : 0);
            char *o = out;
            if (v < 0 && n != 0)
                *o++ = '-';
            if (n >= 10) // no leading zero: 0.5 is written ".5"
                o = std::to_chars(o, o + kIntegerCharsMax, n / 10).ptr;
            *o++ = '.';
            *o++ = char('0' + n % 10);
            return o;
        }
    }
    char sci[48];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(v), std::chars_format::scientific);
    char digits[20];
    int n = 0;
    const char *p = sci;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits[n++] = *p;
    ++p; // 'e'
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p < res.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    if (negativeExponent)
        exponent = -exponent;
    const int pointAt = exponent + 1; // digits before the point
    const auto digit = [&](int i) { return i >= 0 && i < n ? digits[i] : '0'; };

    // The whole digits and the one decimal, with room for a carry in front.
    char all[kOneDecimalCharsMax];
    char *first = all + 1;
    int len = 0;
    for (int i = 0; i < pointAt; ++i)
        first[len++] = digit(i);
    first[len++] = digit(pointAt);
    if (digit(pointAt + 1) >= '5') {
        int i = len - 1;
        for (; i >= 0 && first[i] == '9'; --i)
            first[i] = '0';
        if (i >= 0) {
            ++first[i];
        } else {
            *--first = '1';
            ++len;
        }
    }
    // No leading zeros: 0.5 is written ".5".
    int skip = 0;
    while (skip < len - 1 && first[skip] == '0')
        ++skip;
    const bool isZero = skip == len - 1 && first[len - 1] == '0';

    char *o = out;
    if (v < 0 && !isZero)
        *o++ = '-';
    o = std::copy(first + skip, first + len - 1, o);
    *o++ = '.';
    *o++ = first[len - 1];
    return o;
}

char *writeTwoDigits(char *out, qint64 v)
{
    if (v > -10 && v < 10) {
        if (v < 0)
            *out++ = '-';
        *out++ = '0';
        *out++ = char('0' + (v < 0 ? -v : v));
        return out;
    }
    return writeInteger(out, v);
}

char *writeColourDigits(char *out, Color c)
{
    for (int channel : {colorRed(c), colorGreen(c), colorBlue(c)}) {
        *out++ = char('0' + channel / 100);
        *out++ = char('0' + channel / 10 % 10);
        *out++ = char('0' + channel % 10);
    }
    return out;
}

void appendDecimal(QByteArray &out, double v)
{
    char buf[kDecimalCharsMax];
    out.append(buf, writeDecimal(buf, v) - buf);
}

void appendExportDecimal(QByteArray &out, double v)
{
    char buf[kDecimalCharsMax];
    out.append(buf, exportChars(v, buf));
}

void appendInteger(QByteArray &out, qint64 v)
{
    char buf[kIntegerCharsMax];
    out.append(buf, writeInteger(buf, v) - buf);
}

void appendOneDecimal(QByteArray &out, double v)
{
    char buf[kOneDecimalCharsMax];
    out.append(buf, writeOneDecimal(buf, v) - buf);
}

void appendTwoDigits(QByteArray &out, qint64 v)
{
    char buf[kIntegerCharsMax];
    out.append(buf, writeTwoDigits(buf, v) - buf);
}

void appendColourDigits(QByteArray &out, Color c)
{
    char buf[9];
    out.append(buf, writeColourDigits(buf, c) - buf);
}

TableDates::TableDates() { tzset(); }

DateParts TableDates::at(double secondsSince1970) const
{
    const double secs = std::floor(finiteOrZero(secondsSince1970));
    std::optional<DateParts> when;
    if (std::fabs(secs) < 1e12)
        when = convert(std::time_t(secs));
    if (!when)
        when = convert(0);
    return when.value_or(DateParts{1970, 1, 1, 0, 0, 0});
}

} // namespace toolkit
