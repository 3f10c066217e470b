#pragma once
// Reading the fields of the interval and sample pages: numbers, positions,
// the time of day and the date. Each reader refuses what the section could
// not keep or write back and says why in a message that names the field; the
// first refusal of a page is the one the user is told.

#include <QString>

#include <optional>

namespace model {

/// A number field: blank stores 0; anything else must be one finite number
/// written with a point ("1,5" and "abc" are refused).
std::optional<double> numberField(const QString &text, const QString &label, QString &error);

/// A number field that must not be negative.
std::optional<double> nonNegativeField(const QString &text, const QString &label, QString &error);

/// A position coordinate: the empty text keeps the stored value (nothing
/// read, no error); anything else must be a number from -bound to bound.
/// False when the text was refused.
bool positionField(const QString &text, const QString &label, double bound,
                   std::optional<double> &out, QString &error);
constexpr double kLatitudeBound = 90;
constexpr double kLongitudeBound = 360;

/// The time of day "hh:mm:ss" (or "h:mm") within one day: seconds after
/// midnight, nothing (and the message) for any other text.
std::optional<int> timeOfDayField(const QString &text, const QString &label, QString &error);

/// Day and month as chosen (1-based) in a year: empty when they make a date,
/// else what the user is told ("February 30 is not a valid date.").
QString dateProblem(qint64 day, qint64 month, qint64 year);

} // namespace model
