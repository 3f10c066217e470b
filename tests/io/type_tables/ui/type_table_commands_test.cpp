// Export, import, copy and paste of the types tables through the real
// section windows, the scripted dialogs and the clipboard.

#include "io/section_table/section_table_reader.h"
#include "io/type_tables/type_tables.h"
#include "isolated_config.h"
#include "model/interval_editing.h"
#include "model/table_budget.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "toolkit/dates.h"
#include "toolkit/open_file.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cerrno>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;
using testsupport::ExpectSaveFile;

namespace {

const QString kImportRefused =
    QStringLiteral("File does not have the correct Format for a lithology types file. Nothing was changed.");
const QString kPasteRefused = QStringLiteral(
    "The text on the clipboard does not have the correct format for a lithology type file.");

model::Lithology lith(const QString &name, const QString &type, model::Color colour, double width)
{
    model::Lithology t;
    t.name = name;
    t.type = type;
    t.kolor = colour;
    t.width = width;
    return t;
}

void addIntervals(Window1 *w, const std::vector<qint64> &types, const QStringList &formations = {})
{
    for (size_t i = 0; i < types.size(); ++i) {
        model::interval iv;
        iv.type = types[i];
        iv.name = formations.value(qsizetype(i));
        iv.thickness = 1;
        w->section.intervals.push_back(iv);
    }
}

QStringList names(const std::vector<model::Lithology> &types)
{
    QStringList out;
    for (const auto &t : types)
        out << t.name;
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TypeTableCommandsTest : public AppFixture {
protected:
    Window1 *openNewWindow()
    {
        mainMenuBar().dispatch(QStringLiteral("FileNew"));
        processEvents();
        return frontWindow();
    }
    IsolatedConfig config; // no preferences file: the built-in types
    QTemporaryDir dir;
};

} // namespace

TEST_F(TypeTableCommandsTest, LithologyTypesExportAndImportBack)
{
    Window1 *source = frontWindow();
    source->section.lithType.push_back(lith("Limestone", "carbonate", model::makeColor(10, 20, 30), 37.5));
    const QString path = dir.filePath("Lithology Types.txt");
    // An existing longer file is replaced whole.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10000, 'x'));
    old.close();

    prompts().script.push_back(ExpectSaveFile{path, QStringLiteral("Lithology Types.txt")});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileExportLithologyTypes")));
    EXPECT_EQ(readFile(path), source->writeLithTypes().toUtf8());

    Window1 *target = openNewWindow();
    target->section.lithType.resize(2);
    addIntervals(target, {0, 1});
    int changes = 0;
    QObject::connect(target, &Window1::typeTablesChanged, [&] { ++changes; });
    prompts().script.push_back(ExpectOpenFile{path});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
    EXPECT_EQ(names(target->section.lithType), names(source->section.lithType));
    EXPECT_EQ(target->nLithologyTypes(), 6);
    EXPECT_EQ(target->section.lithType[5].width, 37.5);
    EXPECT_EQ(target->section.lithType[4].kolor, model::makeColor(255, 255, 255)); // Gap comes back opaque
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
}

// A section opened with widths outside 1..100 exports them as they are; the
// import moves them into 1..100 and names them, so the user knows why the
// table did not come back whole.
TEST_F(TypeTableCommandsTest, ImportNamesTheWidthsItChanged)
{
    Window1 *source = frontWindow();
    source->section.lithType[1].width = 0.3;
    source->section.lithType[3].width = 238.61;
    const QString path = dir.filePath("Lithology Types.txt");
    prompts().script.push_back(ExpectSaveFile{path, {}});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileExportLithologyTypes")));

    Window1 *target = openNewWindow();
    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "The lithology types were imported, but 2 widths lay outside 1 to 100 and were changed: "
        "\"Sandstone\" from 0.3 to 1 and \"Shale\" from 238.61 to 100.")});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
    EXPECT_EQ(target->section.lithType[1].width, 1);
    EXPECT_EQ(target->section.lithType[3].width, 100);
    EXPECT_EQ(names(target->section.lithType), names(source->section.lithType));
}

// A table written in UTF-8 with bytes of Windows-1252 typed into it stays
// UTF-8, even with more such bytes than characters of UTF-8; their lines are
// named, and so is a width it changed.
TEST_F(TypeTableCommandsTest, ImportNamesTheLinesOfBytesThatAreNoText)
{
    const QString path = dir.filePath("Mixed Types.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\n"
            "0\tGr\xC3\xA8s\tclastic\t200\t180\t90\t60\n"
            "1\tr\xE9"
            "cif\tcarbonate\t20\t120\t220\t70\n"
            "2\tMarne\tclastic\t90\t90\t90\t120\n"
            "3\tr\xC3\xA9"
            "cif \xC3\xA0 45\xC2\xB0\tcarbonate\t20\t120\t220\t70\n"
            "4\t\xE9t\xE9 \x96\x93\x94\x80\xB0\tclastic\t1\t2\t3\t50\n");
    f.close();
    Window1 *w = frontWindow();
    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "The lithology types were imported, but lines 3 and 6 hold bytes that could not be read as text, "
        "shown as \"\uFFFD\", and 1 width lay outside 1 to 100 and was changed: \"Marne\" from 120 to "
        "100.")});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
    EXPECT_EQ(names(w->section.lithType),
              (QStringList{QStringLiteral("Gr\u00E8s"), QStringLiteral("r\uFFFDcif"), QStringLiteral("Marne"),
                           QStringLiteral("r\u00E9cif \u00E0 45\u00B0"),
                           QStringLiteral("\uFFFDt\uFFFD \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")}));
}

TEST_F(TypeTableCommandsTest, ImportRefusalsChangeNothing)
{
    Window1 *w = frontWindow();
    addIntervals(w, {0, 4});
    const std::vector<model::Lithology> before = w->section.lithType;

    // Cancelled dialog: nothing at all.
    prompts().script.push_back(ExpectOpenFile{QString()});
    EXPECT_FALSE(w->FileImportLithologytypes_Action());

    // A table too short for the intervals is told apart from one that is no table.
    const QString tooFew = QStringLiteral(
        "The file has fewer lithology types than the section's intervals use. Nothing was changed.");
    const std::pair<QByteArray, QString> refused[] = {
        // Four rows while interval 2 uses lithology type 4.
        {"No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\n0\ta\t_\t1\t1\t1\t50\n1\tb\t_\t1\t1\t1\t50\n"
         "2\tc\t_\t1\t1\t1\t50\n3\td\t_\t1\t1\t1\t50\n",
         tooFew},
        {"No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\n", tooFew},
        {"No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\n0\ta\t_\t1\t1\t999\t50\n", kImportRefused},
    };
    for (const auto &[bytes, message] : refused) {
        const QString path = dir.filePath("bad.txt");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        prompts().script.push_back(ExpectOpenFile{path});
        prompts().script.push_back(ExpectMessage{message});
        EXPECT_FALSE(w->FileImportLithologytypes_Action());
    }
    prompts().script.push_back(ExpectOpenFile{dir.filePath("missing.txt")});
    prompts().script.push_back(
        ExpectMessage{QStringLiteral("\"missing.txt\" could not be read: %1. Nothing was changed.")
                          .arg(toolkit::systemErrorText(ENOENT))});
    EXPECT_FALSE(w->FileImportLithologytypes_Action());

    EXPECT_EQ(names(w->section.lithType), names(before));
    EXPECT_EQ(w->section.intervals[1].type, 4);
}

TEST_F(TypeTableCommandsTest, FormationTypesExportAndImportRemapByName)
{
    Window1 *source = frontWindow();
    prompts().script.push_back(ExpectMessage{
        QStringLiteral("You have not defined any formations. There is nothing to export.")});
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileExportFormationTypes")));

    source->section.FmType = {lith("Alpha", "", model::makeColor(1, 2, 3), 40),
                              lith("Beta", "shaly", model::makeColor(4, 5, 6), 60)};
    const QString path = dir.filePath("Formation Types.txt");
    prompts().script.push_back(ExpectSaveFile{path, QStringLiteral("Formation Types.txt")});
    ASSERT_TRUE(source->FileExportFormationTypes_Action());
    EXPECT_EQ(readFile(path), source->writeFMTypes().toUtf8());

    // Intervals whose formations stand in another order, one missing from the table.
    Window1 *target = openNewWindow();
    addIntervals(target, {0, 0, 0, 0}, {"Beta", "Gamma", "Alpha", "Gamma"});
    const std::vector<model::Lithology> lithBefore = target->section.lithType;
    prompts().script.push_back(ExpectOpenFile{path});
    // Gamma's colour was drawn at random: the user is told which formation it is.
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "The formation types were imported, but the table lacks 1 formation of the section, which was "
        "given a random colour: \"Gamma\".")});
    ASSERT_TRUE(target->FileImportLithologytypes_Action());
    EXPECT_EQ(names(target->section.FmType), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(target->section.FmType[1].type, QStringLiteral("shaly"));
    EXPECT_EQ(target->section.FmType[0].type, QString()); // "_" is the empty class
    std::vector<qint64> fm;
    for (const auto &iv : target->section.intervals)
        fm.push_back(iv.FMType);
    EXPECT_EQ(fm, (std::vector<qint64>{1, 2, 0, 2}));
    EXPECT_EQ(names(target->section.lithType), names(lithBefore));
}

// A lithology table from a section whose types stand in another order would
// rename the beds: the import asks, naming the changes, and Cancel changes
// nothing. Names that stay the same ask nothing.
TEST_F(TypeTableCommandsTest, ImportAsksBeforeItRenamesWhatIntervalsShow)
{
    Window1 *source = frontWindow(); // Conglomerate, Sandstone, Siltstone, Shale, Gap
    const QString path = dir.filePath("Lithology Types.txt");
    prompts().script.push_back(ExpectSaveFile{path, {}});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileExportLithologyTypes")));

    Window1 *target = openNewWindow();
    const std::vector<model::Lithology> standard = source->section.lithType;
    target->section.lithType = {standard[1], standard[3], standard[2], standard[0], standard[4]};
    // Bed 1 sandstone, bed 2 shale, then more of both, a siltstone and a gap.
    addIntervals(target, {0, 1, 0, 2, 1, 0, 4});
    const std::vector<model::Lithology> before = target->section.lithType;
    const QString question = QStringLiteral(
        "These lithology types change the lithology name of 5 intervals.");
    const QString changes = QStringLiteral(
        "Intervals keep the place of their lithology in the table, so these names change: \"Sandstone\" "
        "\u2192 \"Conglomerate\" in 3 intervals and \"Shale\" \u2192 \"Sandstone\" in 2 intervals. Click "
        "Cancel to leave the section as it is.");
    const auto shownName = [target](qint64 n) {
        return model::typeName(target->section.lithType, target->section.intervalAt(n).type);
    };

    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(ExpectConfirm{question, toolkit::ConfirmAnswer::Cancel});
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
    EXPECT_EQ(prompts().lastConfirm.explanation.toStdString(), changes.toStdString());
    EXPECT_EQ(names(target->section.lithType), names(before));
    EXPECT_EQ(shownName(1), QStringLiteral("Sandstone"));
    EXPECT_TRUE(prompts().messagesShown.isEmpty());

    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(ExpectConfirm{question, toolkit::ConfirmAnswer::Action});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
    EXPECT_EQ(names(target->section.lithType), names(source->section.lithType));
    EXPECT_EQ(shownName(1), QStringLiteral("Conglomerate"));
    EXPECT_EQ(shownName(2), QStringLiteral("Sandstone"));

    // The same table again changes no name: it is taken without a question.
    const qsizetype asked = prompts().confirmsShown.size();
    prompts().script.push_back(ExpectOpenFile{path});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
    EXPECT_EQ(prompts().confirmsShown.size(), asked);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
}

TEST_F(TypeTableCommandsTest, CopiedLithologiesPasteBackWithRenumbering)
{
    Window1 *source = frontWindow();
    source->section.lithType = {lith("Shale", "siliciclastic", model::makeColor(7, 7, 7), 30),
                                lith("Chalk", "carbonate", model::makeColor(250, 250, 240), 55)};
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditCopyLithologies")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), source->writeLithTypes());

    // The target uses Sandstone (1) and Shale (3); the rest go, indexes follow.
    Window1 *target = openNewWindow();
    addIntervals(target, {3, 1, 3});
    // An interval being added, Shale (3) chosen on its page: it stays Shale.
    target->ModifyAddInterval_Action();
    target->PopupMenuLith()->setCurrentIndex(3);
    target->tempInterval->type = 3;
    int changes = 0;
    QObject::connect(target, &Window1::typeTablesChanged, [&] { ++changes; });
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditPasteLithologies")));
    EXPECT_EQ(names(target->section.lithType), (QStringList{"Sandstone", "Shale", "Chalk"}));
    EXPECT_EQ(target->section.lithType[1].kolor, model::makeColor(7, 7, 7));
    EXPECT_EQ(target->section.lithType[1].group, QStringLiteral("mudrocks"));
    std::vector<qint64> types;
    for (const auto &iv : target->section.intervals)
        types.push_back(iv.type);
    EXPECT_EQ(types, (std::vector<qint64>{1, 0, 1}));
    EXPECT_EQ(target->PopupMenuLith()->currentText(), QStringLiteral("Shale"));
    EXPECT_EQ(target->tempInterval->type, 1);
    EXPECT_EQ(changes, 1);

    // Text of another shape: the message, nothing changed.
    QGuiApplication::clipboard()->setText(QStringLiteral("Formation\tnotes\n"));
    prompts().script.push_back(ExpectMessage{kPasteRefused});
    EXPECT_FALSE(target->EditPasteLithologies_Action());
    EXPECT_EQ(names(target->section.lithType), (QStringList{"Sandstone", "Shale", "Chalk"}));
    EXPECT_EQ(changes, 1);
}

TEST_F(TypeTableCommandsTest, FailedExportIsReported)
{
    Window1 *w = frontWindow();
    w->section.FmType.push_back(lith("Morrison", QString(), model::makeColor(1, 2, 3), 50));
    ASSERT_TRUE(QFile(dir.filePath("plain")).open(QIODevice::WriteOnly)); // a file, not a folder
    // The message names the file and the reason, as the other saves do.
    const struct {
        const char *command;
        const char *proposed;
        const char *table;
    } cases[] = {{"FileExportLithologyTypes", "Lithology Types.txt", "lithology"},
                 {"FileExportFormationTypes", "Formation Types.txt", "formation"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        prompts().messagesShown.clear();
        prompts().script.push_back(
            ExpectSaveFile{dir.filePath("plain/types.txt"), QString::fromUtf8(c.proposed)});
        prompts().script.push_back(ExpectMessage{});
        EXPECT_FALSE(mainMenuBar().dispatch(QString::fromUtf8(c.command)));
        ASSERT_EQ(prompts().messagesShown.size(), 1);
        EXPECT_EQ(prompts().messagesShown.first().toStdString(),
                  QStringLiteral("The %1 types could not be saved to \"types.txt\" (%2). Any file already "
                                 "there was left unchanged.")
                      .arg(QString::fromUtf8(c.table), toolkit::systemErrorText(ENOTDIR))
                      .toStdString());

        prompts().script.push_back(ExpectSaveFile{QString(), QString()});
        EXPECT_FALSE(mainMenuBar().dispatch(QString::fromUtf8(c.command))); // cancelled: no message
        EXPECT_EQ(prompts().messagesShown.size(), 1);
    }
}

// An import changes no interval, so the interval on the page, or one being
// added, keeps what the page holds for it, grain sizes included: storing it
// afterwards stores what the user saw.
TEST_F(TypeTableCommandsTest, ImportKeepsTheEntryOnTheIntervalPage)
{
    Window1 *w = frontWindow();
    std::vector<model::Lithology> lithologies = w->section.lithType;
    lithologies[1].name = QStringLiteral("Arenite");
    const QString lithPath = dir.filePath("lith.txt");
    const QString fmPath = dir.filePath("fm.txt");
    for (const auto &[path, text] :
         {std::pair{lithPath, typetables::writeTypeTable(lithologies, typetables::TableKind::Lithology)},
          std::pair{fmPath,
                    typetables::writeTypeTable({lith("Dakota", "", model::makeColor(1, 2, 3), 40)},
                                               typetables::TableKind::Formation)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    const struct {
        const char *what;
        QString path;
        bool adding;
    } cases[] = {
        {"lithology table, interval shown", lithPath, false},
        {"formation table, interval shown", fmPath, false},
        {"lithology table, interval being added", lithPath, true},
        {"formation table, interval being added", fmPath, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        w->section.lithType = lithologies;
        w->section.FmType.clear();
        w->section.intervals.clear();
        w->addingInterval = false;
        for (int i = 0; i < 2; ++i) {
            model::interval iv = model::newIntervalDatedAt(toolkit::nowSeconds());
            iv.type = 1;
            iv.GS_top = 3;
            iv.GS_base = 4;
            iv.thickness = 2;
            iv.name = QStringLiteral("Dakota");
            w->section.intervals.push_back(iv);
        }
        const auto [lithRow, gsTop, gsBase] = testsupport::showFirstIntervalOnPage(w, c.adding);
        ASSERT_GE(gsTop, 0);

        prompts().script.push_back(ExpectOpenFile{c.path});
        ASSERT_TRUE(w->FileImportLithologytypes_Action());
        EXPECT_EQ(w->PopupMenuLith()->currentIndex(), lithRow);
        EXPECT_EQ(w->PopupMenuGSTop()->currentIndex(), gsTop);
        EXPECT_EQ(w->PopupMenuGSbase()->currentIndex(), gsBase);

        w->PushButtonUpDateInt_Action();
        EXPECT_TRUE(prompts().messagesShown.isEmpty()) << prompts().messagesShown.join(u'\n').toStdString();
        ASSERT_EQ(w->nIntervals(), c.adding ? 3 : 2);
        const model::interval &stored = w->section.intervalAt(w->intervalToDisplay);
        EXPECT_EQ(stored.type, lithRow);
        EXPECT_EQ(stored.GS_top, gsTop);
        EXPECT_EQ(stored.GS_base, gsBase);
    }
}

// An empty lithology table leaves no interval without its type in a section
// that has none: it is taken, and an interval then asks for a lithology.
TEST_F(TypeTableCommandsTest, EmptyLithologyTableIsTakenByASectionWithoutIntervals)
{
    Window1 *w = frontWindow();
    const QString path = dir.filePath("empty.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(typetables::tableHeader(typetables::TableKind::Lithology).toUtf8() + '\n');
    f.close();
    prompts().script.push_back(ExpectOpenFile{path});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
    EXPECT_EQ(w->nLithologyTypes(), 0);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());

    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    EXPECT_EQ(w->PopupMenuLith()->count(), 0);
    w->TextFieldThick()->setText(QStringLiteral("2"));
    prompts().script.push_back(ExpectMessage{QStringLiteral("Please choose a lithology for the interval.")});
    w->PushButtonUpDateInt_Action();
    EXPECT_EQ(w->nIntervals(), 0);
    w->grab(); // the column and its legend paint without a type
}

// Every interval writes its lithology's name and width and its grain sizes
// by its lithology's class, and its formation's width: an import or a paste
// that makes any of them longer grows the saved table in each interval that
// carries the type. Held to what File > Open reads back, with room for one
// byte less than the change needs it is refused before anything is asked,
// the section and its types as they were; with room for it, it is taken, its
// size kept, and the saved table reads back.
TEST_F(TypeTableCommandsTest, TypesThatGrowTheSavedTableAreHeldToWhatOpenReadsBack)
{
    struct BudgetBack {
        ~BudgetBack() { model::setReadingBudget(0); }
    } budgetBack;
    const QString tooLarge = QStringLiteral("The section would be too large to open again once saved: ");
    const auto widened = [](std::vector<model::Lithology> types, qint64 i, const QString &name,
                            const QString &lithClass, double width) {
        types[size_t(i)].name = name;
        types[size_t(i)].type = lithClass;
        types[size_t(i)].width = width;
        return types;
    };
    const std::vector<model::Lithology> standard = frontWindow()->section.lithType;
    const std::vector<model::Lithology> formations = {lith("Kaibab", "", model::makeColor(1, 2, 3), 40),
                                                      lith("Toroweap", "", model::makeColor(4, 5, 6), 60)};
    const auto lithTable = [](const std::vector<model::Lithology> &types) {
        return typetables::writeTypeTable(types, typetables::TableKind::Lithology);
    };
    const struct {
        const char *what;
        QString text;
        bool paste;
        bool renames; // the import asks before it renames what intervals show
        QString done;
    } cases[] = {
        {"an import that renames the sandstone",
         lithTable(widened(standard, 1, QStringLiteral("Sandstone, cross-bedded"), "siliciclastic", 50)),
         false, true, QStringLiteral(". The lithology types were not imported. Nothing was changed.")},
        {"an import of a width of more digits",
         lithTable(widened(standard, 1, QStringLiteral("Sandstone"), "siliciclastic", 12.3456789)), false,
         false, QStringLiteral(". The lithology types were not imported. Nothing was changed.")},
        {"an import that names the grain sizes from the carbonate list",
         lithTable(widened(standard, 1, QStringLiteral("Sandstone"), "carbonate", 50)), false, false,
         QStringLiteral(". The lithology types were not imported. Nothing was changed.")},
        {"an import of formations of widths of more digits",
         typetables::writeTypeTable(widened(formations, 0, QStringLiteral("Kaibab"), "", 33.3333333333),
                                    typetables::TableKind::Formation),
         false, false, QStringLiteral(". The formation types were not imported. Nothing was changed.")},
        {"a paste of another width and class",
         lithTable({lith("sandstone", "carbonate", model::makeColor(9, 9, 9), 12.3456789)}), true, false,
         QStringLiteral(". The lithology types were not pasted. Nothing was changed.")},
    };
    const QString path = dir.filePath("types.txt");
    // Each case in a window of its own; a case that fails ends there.
    const auto check = [&](const auto &c) {
        model::setReadingBudget(0);
        Window1 *w = openNewWindow();
        w->section.FmType = formations;
        addIntervals(w, {1, 1, 1, 3, 1}, {"Kaibab", "Kaibab", "", "Toroweap", "Kaibab"});
        w->section.intervals.changeEach([](model::interval &iv) {
            iv.FMType = iv.name == QStringLiteral("Toroweap") ? 1 : 0;
            iv.GS_top = 4; // "m", or "rud & bound" in the carbonate list
            iv.GS_base = 1;
            return true;
        });
        // The command, the prompts it shows after the file is chosen queued.
        const auto run = [&](std::optional<testsupport::Expectation> then) {
            if (!c.paste)
                prompts().script.push_back(ExpectOpenFile{path});
            if (then)
                prompts().script.push_back(*then);
            return mainMenuBar().dispatch(c.paste ? QStringLiteral("EditPasteLithologies")
                                                  : QStringLiteral("FileImportLithologytypes"));
        };
        if (c.paste) {
            QGuiApplication::clipboard()->setText(c.text);
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.text.toUtf8());
        }

        // What the section would write once changed, counted row by row.
        model::Section changed = w->section;
        if (c.paste) {
            typetables::mergePastedLithologies(changed, *typetables::readPastedLithologies(c.text));
        } else {
            ASSERT_TRUE(typetables::applyTypeTable(changed, *typetables::readTypeTableFile(c.text.toUtf8())));
        }
        const model::TableSize after = model::countTableSize(changed);
        ASSERT_GT(after.chars, model::countTableSize(w->section).chars);
        const QString table = w->writeDataTable();
        const QString lithTypes = w->writeLithTypes();
        const QString fmTypes = w->writeFMTypes();

        model::setReadingBudget(model::readingCost(after) - 1);
        EXPECT_FALSE(run(ExpectMessage{}));
        ASSERT_EQ(prompts().messagesShown.size(), 1);
        const QString shown = prompts().messagesShown.takeLast();
        EXPECT_TRUE(shown.startsWith(tooLarge) && shown.endsWith(c.done)) << shown.toStdString();
        EXPECT_TRUE(prompts().confirmsShown.isEmpty()) << "refused before it asks";
        EXPECT_EQ(w->writeDataTable(), table);
        EXPECT_EQ(w->writeLithTypes(), lithTypes);
        EXPECT_EQ(w->writeFMTypes(), fmTypes);

        model::setReadingBudget(model::readingCost(after));
        std::optional<testsupport::Expectation> question;
        if (c.renames)
            question = ExpectConfirm{QString(), toolkit::ConfirmAnswer::Action};
        ASSERT_TRUE(run(question));
        EXPECT_TRUE(prompts().messagesShown.isEmpty()) << prompts().messagesShown.join(u'\n').toStdString();
        EXPECT_EQ(w->writeLithTypes(),
                  typetables::writeTypeTable(changed.lithType, typetables::TableKind::Lithology));
        EXPECT_EQ(w->writeFMTypes(),
                  typetables::writeTypeTable(changed.FmType, typetables::TableKind::Formation));
        const std::optional<model::TableSize> kept = model::keptTableSize(w->section);
        ASSERT_TRUE(kept) << "the size was kept, not left to a walk";
        EXPECT_EQ(*kept, after);
        const sectiontable::ReadOutcome back = sectiontable::readSectionTable(
            QStringView(w->writeDataTable()), model::Section(), sectiontable::ReadMode::Replace);
        ASSERT_TRUE(back) << back.failure.reason.toStdString();
        EXPECT_EQ(back.result->section.nIntervals(), 5);
        EXPECT_EQ(model::typeName(back.result->section.lithType, back.result->section.intervalAt(1).type),
                  model::typeName(changed.lithType, changed.intervalAt(1).type));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompts().messagesShown.clear();
        prompts().confirmsShown.clear();
        check(c);
    }
}
