#pragma once
// The preferences file "BrevanVadiZar Prefs.txt": one section window's drawing
// switches, ragged-edge settings, lithology types and vocabularies, carried to
// the windows opened later. Line by line: the header "BrevanVadiZar 2.0 Prefs
// Format"; blackBorder, outlineOnly, raggedEdge, plotSchematic as "True" or
// "False"; roughness; thVar; the count of lithology types and one line per
// type (name, class, group, width, RRRGGGBBBAAA colour, TAB-separated); then
// four counted lists: sample types, basal contacts, carbonate and clastic
// grain sizes.
//
// A change to the file's layout must be covered by the round-trip test
// PreferencesFile.RoundTripKeepsEveryCarriedValueWhateverTheLocale in
// tests/io/type_tables/preferences_test.cpp; fuzz/fuzz_preferences.cpp checks
// the same property on arbitrary input.

#include "model/records.h"
#include "model/section.h"
#include "toolkit/text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace typetables {

// What the preferences file carries; the defaults are those of a new window.
struct Preferences {
    bool blackBorder = true;
    bool outlineOnly = false;
    bool raggedEdge = true;
    bool plotSchematic = false;
    double roughness = 5;
    double thVar = 24;
    std::vector<model::Lithology> lithType;
    QStringList SampleTypes;
    QStringList baseBoundaryTypes;
    QStringList GrainSzCarb;
    QStringList GrainSzClastics;
};

bool operator==(const Preferences &a, const Preferences &b);

Preferences preferencesOf(const model::Section &s);
/// Replaces the carried part of the section by the preferences.
void applyPreferences(model::Section &s, const Preferences &p);

/// The file's bytes, every line ending in LF. Lithology names, classes and
/// groups lose their TABs and line ends to blanks, vocabulary entries their
/// line ends, so every value stays on its line and in its field.
QByteArray writePreferences(const model::Section &s);

/// Parses the file's bytes (toolkit::decodeOutsideText, any line ends).
/// nullopt when the first word of the first line is not "BrevanVadiZar", when
/// the file ends before its last list is complete, when a number, count or
/// colour component is not one of its kind (counts never exceed the lines
/// left; components are 0..255) or when a lithology line has fewer than five
/// fields. Lines after the last list are ignored. On nullopt, `why` (when
/// given) gets the line that refused the file and why, lines numbered from 1.
/// `replaced` (when given) gets the lines whose bytes could not be read as
/// text and stand as U+FFFD, whether or not the file was read.
std::optional<Preferences> readPreferences(QByteArrayView bytes, QString *why = nullptr,
                                           toolkit::ReplacedBytes *replaced = nullptr);

/// Where the file lives: the folder "Brevan Vadizar" in the user's configuration folder.
QString preferencesFolder();
QString preferencesFilePath();

enum class PreferencesLoad { Loaded, Missing, Broken };
struct LoadedPreferences {
    PreferencesLoad outcome = PreferencesLoad::Missing;
    Preferences preferences; // the file's, when Loaded
    QString why;             // why, when Broken (naming the lines of replacedBytes too)
    // Lines whose bytes could not be read as text: when Loaded, the names on
    // them hold U+FFFD, which the next save of the preferences would keep.
    toolkit::ReplacedBytes replacedBytes;
};
/// Reads the file at path: Missing when there is none, Broken when it cannot be
/// read (a pipe or a device in its place, or a file larger than
/// toolkit::maxFileSize::preferences, included) or is not a whole
/// preferences file.
LoadedPreferences loadPreferences(const QString &path);

/// Writes the section's preferences to path through a save file, creating the
/// folder when missing. An error text on failure, the old file left in place.
std::optional<QString> savePreferences(const model::Section &s, const QString &path);

} // namespace typetables
