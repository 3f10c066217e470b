/*
 * Turns the text of page fields into values, or into one message for the user. The number readers
 * build on each other: nonNegativeField and positionField call numberField and then test the
 * range. All readers of a page can share one error text, which must start empty; dateProblem
 * stands apart and returns its message instead.
 */
#include "model/page_fields.h"

#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace model {

namespace {

void firstError(QString &error, const QString &text)
{
    // A message already there stays, so the order in which a page reads its fields decides which
    // refusal is shown.
    if (error.isEmpty())
        error = text;
}

bool isLeapYear(qint64 year)
{
    // 2000 is a leap year, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

const char *const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

} // namespace

std::optional<double> numberField(const QString &text, const QString &label, QString &error)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    if (auto v = toolkit::parseReal(text))
        return v;
    // One arg() call fills all the markers in a single pass, so a "%1" typed by the user is not
    // replaced in turn.
    firstError(error,
               QStringLiteral("%1: %2 is %3.")
                   .arg(label, toolkit::quotedText(text),
                        toolkit::isTooLargeNumber(text) ? QString(toolkit::kTooLargeNumber)
                                                        : QStringLiteral("not a number")));
    return std::nullopt;
}

std::optional<double> nonNegativeField(const QString &text, const QString &label, QString &error)
{
    const auto v = numberField(text, label, error);
    if (v && *v < 0) {
        firstError(error,
                   QStringLiteral("%1: %2 must not be negative.").arg(label, toolkit::quotedText(text)));
        return std::nullopt;
    }
    return v;
}

bool positionField(const QString &text, const QString &label, double bound,
                   std::optional<double> &out, QString &error)
{
    // Cleared first, so a refused text leaves no value from an earlier call; the result tells a
    // refusal from an empty field.
    out.reset();
    if (text.isEmpty())
        return true;
    const auto v = numberField(text, label, error);
    if (!v)
        return false;
    if (*v < -bound || *v > bound) {
        firstError(error,
                   QStringLiteral("%1: %2 is not between %3 and %4.")
                       .arg(label, toolkit::quotedText(text), toolkit::decimalText(-bound),
                            toolkit::decimalText(bound)));
        return false;
    }
    out = v;
    return true;
}

std::optional<int> timeOfDayField(const QString &text, const QString &label, QString &error)
{
    if (const auto seconds = toolkit::secondsOfDayFromText(text.trimmed()))
        return seconds;
    firstError(error,
               QStringLiteral("%1: %2 is not a time of day. Please enter the time as hh:mm:ss.")
                   .arg(label, toolkit::quotedText(text)));
    return std::nullopt;
}

QString dateProblem(qint64 day, qint64 month, qint64 year)
{
    // Must come first: month - 1 indexes both tables below.
    if (month < 1 || month > 12 || day < 1)
        return QStringLiteral("Please choose the day and the month.");
    // February has 29 here, so February 30 is refused whatever the year; February 29, 2023 passes
    // this table and fails the leap year test below.
    static constexpr int kLongest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const QString name = QString::fromLatin1(kMonthNames[month - 1]);
    if (day > kLongest[month - 1])
        return QStringLiteral("%1 %2 is not a valid date.").arg(name).arg(day);
    if (month == 2 && day == 29 && !isLeapYear(year))
        return QStringLiteral("%1 %2, %3 is not a valid date.").arg(name).arg(day).arg(year);
    return QString();
}

} // namespace model
