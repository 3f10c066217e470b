// Loading the preferences when a section window opens, and File > "Save Defaults".

#include "io/type_tables/preferences.h"
#include "section_window/window1.h"
#include "toolkit/ui/prompts.h"

void Window1::InitPresets()
{
    // The data-table readers start every interval's width value here.
    section.planeLineWeight = 1.5;
    const typetables::LoadedPreferences loaded =
        typetables::loadPreferences(typetables::preferencesFilePath());
    // A broken file never leaves a half-loaded window: the built-in types,
    // vocabularies and switches apply, and the user hears of it once.
    typetables::applyPreferences(section, loaded.preferences);
    if (loaded.outcome == typetables::PreferencesLoad::Broken) {
        toolkit::prompts().message(
            this, QStringLiteral("The preferences file could not be read, so the built-in "
                                 "defaults are used."));
    }
}

bool Window1::FileSaveDefaults_Action()
{
    if (const auto error = typetables::savePreferences(section, typetables::preferencesFilePath())) {
        toolkit::prompts().message(this,
                                   QStringLiteral("The defaults could not be saved. %1").arg(*error));
        return false;
    }
    return true;
}
