// File > "Save Defaults" and the preferences every new section window loads,
// through the real application.

#include "io/type_tables/preferences.h"
#include "io/type_tables/ui/preferences_notice.h"
#include "isolated_config.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <optional>

using testsupport::AppFixture;
using testsupport::ExpectMessage;

namespace {

// What the user is told of a broken file: which file, and why.
QString brokenMessage(const QString &why)
{
    return QStringLiteral(
               "The preferences file \"%1\" could not be read (%2), so the built-in defaults are used.")
        .arg(QDir::toNativeSeparators(typetables::preferencesFilePath()), why);
}

void writePreferencesFile(const QByteArray &bytes)
{
    QDir().mkpath(typetables::preferencesFolder());
    QFile f(typetables::preferencesFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class PreferencesTest : public AppFixture {
protected:
    void SetUp() override
    {
        config_.emplace();
        ASSERT_FALSE(QFile::exists(typetables::preferencesFilePath()));
        AppFixture::SetUp();
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        config_.reset(); // the file goes with the folder
    }
    Window1 *openNewWindow()
    {
        mainMenuBar().dispatch(QStringLiteral("FileNew"));
        processEvents();
        return frontWindow();
    }

private:
    std::optional<IsolatedConfig> config_;
};

void expectBuiltInDefaults(const Window1 *w)
{
    const model::Section &s = w->section;
    EXPECT_EQ(s.planeLineWeight, 1.5);
    EXPECT_EQ(s.enteringDataType, 2);
    EXPECT_EQ(w->locationText, QStringLiteral("GPS off. Tap to turn on"));
    EXPECT_EQ(s.filterIntervals, std::vector<bool>(5, true));
    EXPECT_TRUE(s.blackBorder);
    EXPECT_FALSE(s.outlineOnly);
    EXPECT_TRUE(s.raggedEdge);
    EXPECT_FALSE(s.plotSchematic);
    EXPECT_EQ(s.roughness, 5);
    EXPECT_EQ(s.thVar, 24);
    ASSERT_EQ(w->nLithologyTypes(), 5);
    EXPECT_EQ(s.lithType[0].name, QStringLiteral("Conglomerate"));
    EXPECT_EQ(s.lithType[4].name, QStringLiteral("Gap"));
    EXPECT_EQ(s.lithType[4].kolor, model::makeColor(255, 255, 255, 255));
    EXPECT_EQ(s.baseBoundaryTypes, (QStringList{"", "Sharp", "Erosional", "Gradational"}));
    EXPECT_EQ(s.GrainSzClastics.size(), 11);
    EXPECT_EQ(s.GrainSzCarb.size(), 5);
    EXPECT_TRUE(s.SampleTypes.isEmpty());
}

} // namespace

TEST_F(PreferencesTest, MissingFileGivesTheBuiltInDefaultsSilently)
{
    expectBuiltInDefaults(frontWindow());
    expectBuiltInDefaults(openNewWindow());
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
}

TEST_F(PreferencesTest, SavedDefaultsReachTheWindowsOpenedAfterwards)
{
    Window1 *first = frontWindow();
    model::Section &s = first->section;
    s.blackBorder = false;
    s.plotSchematic = true;
    s.roughness = 9.5;
    s.thVar = 12.25;
    s.lithType[1].width = 37.5;
    s.lithType[2].kolor = model::makeColor(1, 2, 3, 200);
    s.lithType.push_back(s.lithType[0]);
    s.lithType.back().name = QStringLiteral("Breccia");
    s.SampleTypes = {"hand sample", "core"};
    s.baseBoundaryTypes << "Faulted";
    const typetables::Preferences saved = typetables::preferencesOf(s);

    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileSaveDefaults")));
    ASSERT_TRUE(QFile::exists(typetables::preferencesFilePath()));
    EXPECT_EQ(typetables::preferencesOf(first->section), saved); // the saving window is untouched

    Window1 *second = openNewWindow();
    ASSERT_NE(second, first);
    EXPECT_EQ(typetables::preferencesOf(second->section), saved);
    EXPECT_EQ(second->section.planeLineWeight, 1.5);

    // Saving again without a change writes the same bytes.
    QFile f(typetables::preferencesFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray once = f.readAll();
    f.close();
    ASSERT_TRUE(second->FileSaveDefaults_Action());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), once);
}

TEST_F(PreferencesTest, BrokenFilesGiveTheDefaultsAndOneMessage)
{
    Window1 *w = frontWindow();
    const QByteArray good = typetables::writePreferences(w->section);
    QByteArray truncated = good;
    truncated.chop(5);
    const QString count8 = QStringLiteral("line 8 is not a count of the lines after it");
    const QList<std::pair<QByteArray, QString>> broken = {
        {"Other 2.0 Prefs Format\n" + good.mid(good.indexOf('\n') + 1),
         "its first line does not begin with \"BrevanVadiZar\""},
        {truncated, "line 26 is not a count of the lines after it"},
        {QByteArray(good).replace("\n5\nConglomerate", "\n-3\nConglomerate"), count8},
        {QByteArray(good).replace("\n5\nConglomerate", "\n2000000000\nConglomerate"), count8},
        {QByteArray(good).replace("128000000000", "999000000000"),
         "line 9: the colour is not four numbers from 0 to 255, three digits each"},
    };
    for (const auto &[bytes, why] : broken) {
        writePreferencesFile(bytes);
        typetables::startTellingBrokenPreferences(); // as if the program started again
        const qsizetype shown = prompts().messagesShown.size();
        prompts().script.push_back(
            ExpectMessage{brokenMessage(QStringLiteral("It is not a whole preferences file: %1").arg(why))});
        Window1 *opened = openNewWindow();
        EXPECT_EQ(prompts().messagesShown.size(), shown + 1);
        expectBuiltInDefaults(opened);
    }
}

// Every new window reads the file again; the user hears of the fault once,
// with the file and the reason, and every window gets the defaults.
TEST_F(PreferencesTest, ABrokenFileIsToldOncePerStart)
{
    writePreferencesFile("BrevanVadiZar 2.0 Prefs Format\nTrue\n");
    prompts().script.push_back(ExpectMessage{brokenMessage(
        QStringLiteral("It is not a whole preferences file: it ends at line 2, before its last list"))});
    expectBuiltInDefaults(openNewWindow());
    expectBuiltInDefaults(openNewWindow());
    expectBuiltInDefaults(openNewWindow());
    EXPECT_EQ(prompts().messagesShown.size(), 1);
}

// A file that is UTF-8 but for some bytes is read, even with more such bytes
// than characters of UTF-8, and the lines of those bytes are named once per
// start, so the user knows why a name shows "\uFFFD" before Save Defaults
// writes it; in a broken file the lines are named with the fault.
TEST_F(PreferencesTest, BytesThatAreNoTextAreNamedOncePerStart)
{
    Window1 *w = frontWindow();
    w->section.lithType[1].name = QStringLiteral("Gr\u00E8s");
    QByteArray bytes = typetables::writePreferences(w->section);
    const auto lineOf = [&bytes](const char *name) {
        const qsizetype at = bytes.indexOf(name);
        EXPECT_GT(at, 0) << name;
        return bytes.left(at).count('\n') + 1;
    };
    const qsizetype first = lineOf("Conglomerate");
    const qsizetype second = lineOf("Gr\xC3\xA8s");
    ASSERT_LT(first, second);
    bytes.replace("Conglomerate", "Conglom\xE9rat");
    bytes.replace("Gr\xC3\xA8s", "Gr\xC3\xA8s \xE9t\xE9 \x96\x93\x94\x80\xB0");
    const QString lines = QStringLiteral(
                              "lines %1 and %2 hold bytes that could not be read as text, shown as "
                              "\"\uFFFD\"")
                              .arg(first)
                              .arg(second);
    writePreferencesFile(bytes);
    typetables::startTellingBrokenPreferences();
    prompts().script.push_back(
        ExpectMessage{QStringLiteral("The preferences file \"%1\" was read, but %2.")
                          .arg(QDir::toNativeSeparators(typetables::preferencesFilePath()), lines)});
    Window1 *opened = openNewWindow();
    EXPECT_EQ(opened->section.lithType[0].name, QStringLiteral("Conglom\uFFFDrat"));
    EXPECT_EQ(opened->section.lithType[1].name,
              QStringLiteral("Gr\u00E8s \uFFFDt\uFFFD \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"));
    openNewWindow();
    EXPECT_EQ(prompts().messagesShown.size(), 1);

    bytes.chop(5);
    writePreferencesFile(bytes);
    typetables::startTellingBrokenPreferences();
    prompts().script.push_back(ExpectMessage{brokenMessage(
        QStringLiteral("It is not a whole preferences file: line 26 is not a count of the lines after it; %1")
            .arg(lines))});
    expectBuiltInDefaults(openNewWindow());
}

TEST_F(PreferencesTest, FailedSaveIsReportedAndLeavesTheWindowAlone)
{
    // A folder where the file should be: it cannot be written.
    ASSERT_TRUE(QDir().mkpath(typetables::preferencesFilePath()));
    Window1 *w = frontWindow();
    const typetables::Preferences before = typetables::preferencesOf(w->section);
    prompts().script.push_back(ExpectMessage{});
    EXPECT_FALSE(w->FileSaveDefaults_Action());
    ASSERT_EQ(prompts().messagesShown.size(), 1);
    const QString shown = prompts().messagesShown.first();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The defaults could not be saved.")));
    EXPECT_TRUE(shown.endsWith(u'.')) << shown.toStdString(); // the reason ends the sentence
    EXPECT_EQ(typetables::preferencesOf(w->section), before);
}

TEST_F(PreferencesTest, TheFileLivesInOneFolderNamedAfterTheProgram)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_EQ(typetables::preferencesFilePath(),
              QDir(config).filePath(QStringLiteral("Brevan Vadizar/BrevanVadiZar Prefs.txt")));
    EXPECT_TRUE(frontWindow()->FileSaveDefaults_Action());
    EXPECT_TRUE(QFile::exists(QDir(config).filePath(QStringLiteral("Brevan Vadizar/BrevanVadiZar Prefs.txt"))));
    EXPECT_FALSE(QDir(config).exists(QStringLiteral("Brevan Vadizar/Brevan Vadizar")));
}
