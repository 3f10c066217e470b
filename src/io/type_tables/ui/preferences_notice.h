#pragma once
// Telling the user that the preferences file could not be used. Every new
// section window loads the file again, and a broken file is broken for each of
// them: the user hears of it once per start of the program. So with a file
// read whole whose names hold bytes that were no text.

#include "toolkit/text.h"

#include <QString>

class QWidget;

namespace typetables {

/// Shows, the first time after startTellingBrokenPreferences, that the file at
/// path could not be used and why; later calls show nothing.
void tellBrokenPreferences(QWidget *over, const QString &path, const QString &why);

/// Shows, on the same terms, that the file at path was read but that some of
/// its lines held bytes that could not be read as text.
void tellReplacedPreferences(QWidget *over, const QString &path, const toolkit::ReplacedBytes &replaced);

/// Called as the program starts: the next broken file is told.
void startTellingBrokenPreferences();

} // namespace typetables
