#pragma once
// Dates and time: seconds since 1970-01-01 00:00:00 UTC, the date parts of
// such a moment in the local time zone, dates read from "Y-M-D[ h:m:s]" text,
// and a tick counter of sixtieths of a second. The clock and the tick counter
// can be replaced, so that tests see fixed times.

#include <QStringView>

#include <functional>
#include <optional>

namespace toolkit {

struct DateParts {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateParts &, const DateParts &) = default;
};

/// The local date and time of a moment, to the whole second (fractions are
/// dropped toward the past). Nothing for a value that is not finite or lies
/// outside the years 1 to 9999.
std::optional<DateParts> localDateParts(double secondsSince1970);

/// The moment at which the local clock shows these parts. Nothing for parts
/// that name no date or time (month 13, 30 February, 24:00:00, year 0). A clock
/// time skipped when summer time begins is read with the offset in force
/// before the change (02:30 comes out as 03:30 summer time).
std::optional<double> secondsFromLocalParts(const DateParts &parts);

/// Reads "Y-M-D" or "Y-M-D h:m:s" (blanks around it allowed; digits need no
/// leading zeros) as a local date and time. Strict: anything else gives
/// nothing.
std::optional<double> secondsFromDateText(QStringView text);

/// Reads a clock time "h:mm:ss" or "h:mm" (one or two ASCII digits each, no
/// blanks) within one day: seconds after midnight. Nothing for any other text,
/// "24:00:00" and "25:99" included.
std::optional<int> secondsOfDayFromText(QStringView text);

/// Now, in whole seconds since 1970.
double nowSeconds();
/// Replaces the clock (nullptr restores the system clock).
void setClock(std::function<double()> clock);

/// Sixtieths of a second since the program started.
double ticks();
/// Replaces the tick counter (nullptr restores the real one).
void setTickSource(std::function<double()> source);

} // namespace toolkit
