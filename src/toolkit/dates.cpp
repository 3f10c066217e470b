/*
 * Converts between seconds since 1970 and local calendar parts, reads dates and clock times from
 * text, and supplies the current time and a running tick count. Date text is split into numbers,
 * gathered in a DateParts and checked against the calendar before it becomes seconds; unusable
 * input yields an empty optional. The clock and the tick count first consult a replaceable
 * function shared by the whole program, so a replacement affects later calls everywhere.
 */
#include "toolkit/dates.h"

#include "toolkit/numbers.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>

#include <array>
#include <cmath>

namespace toolkit {
namespace {

// Seconds from 0001-01-01 to 9999-12-31 lie well within these bounds; the
// check keeps absurd values away from QDateTime.
constexpr double kMinSeconds = -62135596800.0 - 86400.0 * 2;
constexpr double kMaxSeconds = 253402300799.0 + 86400.0 * 2;

// Built on first use, so it can be set during static initialisation; while it is empty, the system
// clock is read.
std::function<double()> &clockOverride()
{
    static std::function<double()> clock;
    return clock;
}

std::function<double()> &tickOverride()
{
    static std::function<double()> source;
    return source;
}

std::optional<int> smallNumber(QStringView text)
{
    // Nine digits at most keep the value within int (999999999), and signs and blanks are refused.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return int(*parseInteger(text));
}

// Three small numbers joined by one separator ("2024-5-1", "13:05:00").
std::optional<std::array<int, 3>> threeNumbers(QStringView text, QChar separator)
{
    // Empty fields are kept by the split, so "2024--1" has three fields and fails on the middle
    // one.
    const QList<QStringView> fields = text.split(separator);
    if (fields.size() != 3)
        return std::nullopt;
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const auto n = smallNumber(fields[i]);
        if (!n)
            return std::nullopt;
        out[size_t(i)] = *n;
    }
    return out;
}

} // namespace

std::optional<DateParts> localDateParts(double secondsSince1970)
{
    if (!std::isfinite(secondsSince1970) || secondsSince1970 < kMinSeconds
        || secondsSince1970 > kMaxSeconds)
        return std::nullopt;
    // Rounding down puts -0.5 in the last second before 1970; a plain cast would give 0.
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(qint64(std::floor(secondsSince1970)), Qt::LocalTime);
    // The bounds above leave two days of slack, so the year is checked again here.
    if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999)
        return std::nullopt;
    const QDate d = dt.date();
    const QTime t = dt.time();
    return DateParts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

std::optional<double> secondsFromLocalParts(const DateParts &parts)
{
    if (parts.year < 1 || parts.year > 9999)
        return std::nullopt;
    const QDate date(parts.year, parts.month, parts.day);
    const QTime time(parts.hour, parts.minute, parts.second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime dt(date, time, Qt::LocalTime);
    if (dt.isValid())
        return double(dt.toSecsSinceEpoch());
    // A clock time skipped when summer time begins: read it with the offset
    // in force just before the change, as the clock would have shown it.
    const qint64 asUtc = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    // A day exceeds any zone's offset, so this instant precedes the change. With +1 h before it, a
    // skipped 02:30 becomes 01:30 UTC, shown as 03:30 summer time.
    const int offsetBefore = QDateTime::fromSecsSinceEpoch(asUtc - 86400, Qt::LocalTime).offsetFromUtc();
    return double(asUtc - offsetBefore);
}

std::optional<double> secondsFromDateText(QStringView text)
{
    text = text.trimmed();
    DateParts parts;
    const qsizetype blank = text.indexOf(u' ');
    const auto ymd = threeNumbers(blank < 0 ? text : text.left(blank), u'-');
    if (!ymd)
        return std::nullopt;
    parts.year = (*ymd)[0];
    parts.month = (*ymd)[1];
    parts.day = (*ymd)[2];
    if (blank >= 0) {
        const auto hms = threeNumbers(text.mid(blank + 1).trimmed(), u':');
        if (!hms)
            return std::nullopt;
        parts.hour = (*hms)[0];
        parts.minute = (*hms)[1];
        parts.second = (*hms)[2];
    }
    return secondsFromLocalParts(parts);
}

// Accepts H:M or H:M:S with one or two digits each and no blanks: "7:05" gives 25500.
std::optional<int> secondsOfDayFromText(QStringView text)
{
    int parts[3] = {0, 0, 0};
    int count = 0;
    int digits = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u':') {
            // Refusing a third colon also keeps count a valid index into parts.
            if (digits == 0 || ++count > 2)
                return std::nullopt;
            digits = 0;
        } else if (c >= u'0' && c <= u'9' && digits < 2) {
            parts[count] = parts[count] * 10 + int(c - u'0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || count < 1 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

double nowSeconds()
{
    if (const auto &clock = clockOverride())
        return clock();
    return double(QDateTime::currentSecsSinceEpoch());
}

void setClock(std::function<double()> clock)
{
    // An empty function brings the system clock back.
    clockOverride() = std::move(clock);
}

double ticks()
{
    if (const auto &source = tickOverride())
        return source();
    // Starts at the first call that finds no replacement source, so ticks count from there.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Sixty ticks a second, fractions kept: 1.5 s gives 90.
    return double(timer.nsecsElapsed()) * 60.0 / 1e9;
}

void setTickSource(std::function<double()> source)
{
    tickOverride() = std::move(source);
}

} // namespace toolkit
