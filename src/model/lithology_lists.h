#pragma once
// The built-in lithology list seen as three nested pick lists (class, group
// within a class, name within both) and the first name that begins with a
// typed text: what the naming dialog's pickers and type-ahead offer.

#include "model/records.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace model {

/// The distinct classes of the list, in the order they first occur.
QStringList lithologyClasses();
/// The distinct groups of one class (the empty group included), in first-seen order.
QStringList lithologyGroups(const QString &lithClass);

struct LithologyNames {
    QStringList names;
    std::vector<Color> colours; // colours[i] is the colour of names[i]
};
/// The names of one class and group, with their colours, in list order.
LithologyNames lithologyNames(const QString &lithClass, const QString &group);

struct BuiltInChoice {
    QString name;
    QString lithClass;
    QString group;
    Color colour = 0;
};
/// The first entry of the list whose name begins with `typed` (letter case
/// ignored, nothing trimmed); nothing for an empty text or when none does.
std::optional<BuiltInChoice> firstLithologyStartingWith(const QString &typed);

} // namespace model
