#pragma once
// Telling the user that the preferences file could not be used, or was read
// with bytes that were no text in its names. Every new section window loads
// the file again, and what is wrong with it is wrong for each of them: the
// user hears of it once per start of the program, whichever of the two it is.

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
