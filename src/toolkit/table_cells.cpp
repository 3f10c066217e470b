#include "toolkit/table_cells.h"

#include "toolkit/numbers.h"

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

void appendDecimal(QByteArray &out, double v)
{
    char buf[kDecimalCharsMax];
    out.append(buf, decimalChars(v, buf));
}

void appendExportDecimal(QByteArray &out, double v) { appendDecimal(out, exportRounded(v)); }

void appendInteger(QByteArray &out, qint64 v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

void appendOneDecimal(QByteArray &out, double v)
{
    static const QString pattern = QStringLiteral("#######.0");
    const QString text = Format(finiteOrZero(v), pattern);
    for (QChar c : text)
        out.append(char(c.unicode())); // digits, "-" and "." only
}

void appendTwoDigits(QByteArray &out, qint64 v)
{
    if (v > -10 && v < 10) {
        if (v < 0)
            out.append('-');
        out.append('0');
        out.append(char('0' + (v < 0 ? -v : v)));
        return;
    }
    appendInteger(out, v);
}

void appendColourDigits(QByteArray &out, Color c)
{
    for (int channel : {colorRed(c), colorGreen(c), colorBlue(c)}) {
        out.append(char('0' + channel / 100));
        out.append(char('0' + channel / 10 % 10));
        out.append(char('0' + channel % 10));
    }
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
