// Loading the preferences when a section window opens, and File > "Save Defaults".

#include "io/type_tables/preferences.h"
#include "io/type_tables/ui/preferences_notice.h"
#include "section_window/window1.h"
#include "toolkit/logging.h"
#include "toolkit/text.h"
#include "toolkit/ui/prompts.h"

#include <QDir>

namespace typetables {
namespace {

bool &brokenPreferencesTold()
{
    static bool told = false;
    return told;
}

} // namespace

void tellBrokenPreferences(QWidget *over, const QString &path, const QString &why)
{
    if (brokenPreferencesTold())
        return;
    brokenPreferencesTold() = true;
    toolkit::prompts().message(over,
                               QStringLiteral("The preferences file \"%1\" could not be read (%2), so the "
                                              "built-in defaults are used.")
                                   .arg(QDir::toNativeSeparators(path), why));
}

void tellReplacedPreferences(QWidget *over, const QString &path, const toolkit::ReplacedBytes &replaced)
{
    if (brokenPreferencesTold() || replaced.lineCount <= 0)
        return;
    brokenPreferencesTold() = true;
    toolkit::prompts().message(
        over,
        QStringLiteral("The preferences file \"%1\" was read, but %2.")
            .arg(QDir::toNativeSeparators(path), toolkit::replacedBytesText(replaced)));
}

void startTellingBrokenPreferences() { brokenPreferencesTold() = false; }

} // namespace typetables

void Window1::InitPresets()
{
    locationText = QStringLiteral("GPS off. Tap to turn on");
    section.enteringDataType = 2;
    // The data-table readers start every interval's width value here.
    section.planeLineWeight = 1.5;
    const QString path = typetables::preferencesFilePath();
    const typetables::LoadedPreferences loaded = typetables::loadPreferences(path);
    if (loaded.outcome == typetables::PreferencesLoad::Loaded) {
        // Not held to what File > Open reads back: the window's section has
        // no rows yet, so the saved table is the same whatever types and
        // lists the file brings. A row takes them only through a path that
        // charges it (the pages, a reading, an import, a types table).
        typetables::applyPreferences(section, loaded.preferences);
        typetables::tellReplacedPreferences(this, path, loaded.replacedBytes);
        return;
    }
    // The window is still as created (no types, empty vocabularies, the
    // starting switches), so the built-in defaults complete it. A broken file
    // never leaves a half-loaded window.
    StandardDataTypes();
    if (loaded.outcome == typetables::PreferencesLoad::Broken)
        typetables::tellBrokenPreferences(this, path, loaded.why);
}

bool Window1::FileSaveDefaults_Action()
{
    if (const auto error = typetables::savePreferences(section, typetables::preferencesFilePath())) {
        qCWarning(lcIo).noquote() << "Preferences not saved to" << typetables::preferencesFilePath() << "-"
                                  << *error;
        toolkit::prompts().message(this,
                                   QStringLiteral("The defaults could not be saved. %1").arg(toolkit::asSentence(*error)));
        return false;
    }
    return true;
}
