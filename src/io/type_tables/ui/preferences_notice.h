#pragma once
// Telling the user that the preferences file could not be used. Every new
// section window loads the file again, and a broken file is broken for each of
// them: the user hears of it once per start of the program.

#include <QString>

class QWidget;

namespace typetables {

/// Shows, the first time after startTellingBrokenPreferences, that the file at
/// path could not be used and why; later calls show nothing.
void tellBrokenPreferences(QWidget *over, const QString &path, const QString &why);

/// Called as the program starts: the next broken file is told.
void startTellingBrokenPreferences();

} // namespace typetables
