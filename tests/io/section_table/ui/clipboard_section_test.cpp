// Edit > Copy Section and Paste Section through the real windows: a section
// copied in one window and pasted into another, appended in another unit,
// refused, and read with any line end.

#include "app/doc_window_and_menu.h"
#include "io/section_table/table_builder.h"
#include "io/section_table/table_format.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/ui/clipboard.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;
using testsupport::fixturePath;
using tabletest::intervalRow;
using tabletest::sampleRow;
using tabletest::table;
using toolkit::ConfirmAnswer;

namespace {

const QString kQuestion = QStringLiteral(
    "You have already entered some data. Do you want to append the new data or replace the old "
    "data?");
const QString kCannotRead = QStringLiteral("Brevan Vadizar cannot read the information on the clipboard");

class ClipboardSectionTest : public AppFixture {
protected:
    Window1 *newWindow()
    {
        mainMenuBar().dispatch(QStringLiteral("FileNew"));
        processEvents();
        return frontWindow();
    }
    // File > Open of a fixture in the front window, replacing what it holds.
    void open(const QString &fixture, std::optional<ConfirmAnswer> answer = std::nullopt)
    {
        prompts().script.push_back(ExpectOpenFile{fixturePath(fixture)});
        if (answer)
            prompts().script.push_back(ExpectConfirm{kQuestion, *answer});
        ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
    }
    // Edit > Paste Section in the front window, answering the question when one is expected.
    void paste(std::optional<ConfirmAnswer> answer = std::nullopt)
    {
        if (answer)
            prompts().script.push_back(ExpectConfirm{kQuestion, *answer});
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditPasteSection")));
        EXPECT_TRUE(prompts().script.empty());
    }
    static QString tableOf(Window1 *w) { return w->writeDataTable(); }
    static QString entryText(Window1 *w) { return DocWindowAndMenu1::entryOf(w)->text(); }
};

} // namespace

TEST_F(ClipboardSectionTest, CopyInOneWindowAndPasteInAnotherReproducesTheSection)
{
    Window1 *a = frontWindow();
    open(QStringLiteral("section_v3.txt"));
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditCopySection")));
    const QString copied = toolkit::clipboardText();
    EXPECT_EQ(copied, tableOf(a));
    EXPECT_TRUE(copied.contains(u'\n') && !copied.contains(u'\r'));

    // Into a window that holds another section and is adding an interval:
    // Replace takes the whole pasted section and ends the add.
    Window1 *b = newWindow();
    open(QStringLiteral("section_v1.txt"));
    b->setWindowTitle(QStringLiteral("Other"));
    DocWindowAndMenu1::entryOf(b)->setText(QStringLiteral("Other"));
    const QString titleBefore = b->section.projectTitle;
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    paste(ConfirmAnswer::Alternate);
    EXPECT_FALSE(b->addingInterval);
    EXPECT_TRUE(b->PushButtonCancel()->isHidden());
    EXPECT_EQ(tableOf(b), copied);
    EXPECT_EQ(b->nIntervals(), 3);
    EXPECT_EQ(b->nSamples(), 3);
    EXPECT_EQ(b->ListboxIntervals()->model()->rowCount(), 3);
    EXPECT_EQ(b->ListboxSamples()->model()->rowCount(), 3);
    EXPECT_EQ(b->section.units, QStringLiteral("m"));
    EXPECT_TRUE(b->section.hasVelocity);
    // No file: the title, the entry and the section's name stay.
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Other"));
    EXPECT_EQ(entryText(b), QStringLiteral("Other"));
    EXPECT_EQ(b->section.projectTitle, titleBefore);

    // Into a new window: no question.
    Window1 *c = newWindow();
    paste();
    EXPECT_EQ(tableOf(c), copied);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
}

TEST_F(ClipboardSectionTest, AppendLiftsTheSamplesAndConvertsIntoTheSectionsUnit)
{
    Window1 *w = frontWindow();
    open(QStringLiteral("section_v3.txt")); // 7 m in 3 intervals, 3 samples, in metres
    // One interval of 10 ft with a sample 2 ft into it, and a new sample type.
    toolkit::setClipboardText(
        QStringLiteral("Section Name:\tRidge\n")
        + table({intervalRow(1, 10, {{28, QStringLiteral("_")}})},
                {sampleRow(QStringLiteral("P1"), 1, 2, 2, {{13, QStringLiteral("Chip")}})}, QStringLiteral("ft")));
    paste(ConfirmAnswer::Action);
    EXPECT_TRUE(w->appendFile);
    ASSERT_EQ(w->nIntervals(), 4);
    ASSERT_EQ(w->nSamples(), 4);
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
    EXPECT_DOUBLE_EQ(w->section.intervalAt(4).thickness, 3.048);
    EXPECT_DOUBLE_EQ(w->section.intervalAt(4).top, 10.048);
    const model::Sample &p1 = w->section.sampleAt(4);
    EXPECT_EQ(p1.Interval_num, 4);
    EXPECT_DOUBLE_EQ(p1.distWithinInverval, 0.6096);
    EXPECT_DOUBLE_EQ(p1.DistAboveBase, 7.6096);
    EXPECT_EQ(w->section.intervalAt(4).Samples, QStringList{QStringLiteral("P1")});
    EXPECT_EQ(w->section.SampleTypes.first(), QString()); // sorted, the empty type first
    EXPECT_TRUE(w->section.SampleTypes.contains(QStringLiteral("Chip")));
    // The old section has velocities: the new interval takes the one below it.
    EXPECT_EQ(w->section.intervalAt(4).velocity, w->section.intervalAt(3).velocity);
    // The name line names the section; the window keeps its title.
    EXPECT_EQ(w->section.projectTitle, QStringLiteral("Ridge"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("section_v3.txt"));
    EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 4);
}

// A paste is read before anything is asked: one that cannot be read is
// refused with a message, asks nothing and changes nothing, not even the
// section's name.
TEST_F(ClipboardSectionTest, RefusedPastesChangeNothing)
{
    Window1 *w = frontWindow();
    open(QStringLiteral("section_v3.txt"));
    const QString before = tableOf(w);
    const QString title = w->section.projectTitle;

    // Not a table.
    toolkit::setClipboardText(QStringLiteral("Section Name:\tRidge\nsome words\n"));
    prompts().script.push_back(ExpectMessage{kCannotRead});
    paste();
    for (const QString &text : {QString(), QStringLiteral("Interval\tLithology\n")}) {
        toolkit::setClipboardText(text);
        prompts().script.push_back(ExpectMessage{kCannotRead});
        paste();
    }

    // A table with a bad row, and one whose only row is cut after field 10
    // (too short to be a row). Either last answer.
    const std::pair<QString, QString> refused[] = {
        {table({intervalRow(1, 2), intervalRow(2, 1, {{2, QStringLiteral("abc")}})}),
         kCannotRead + QStringLiteral(": line 4: the thickness \"abc\" is not a number.")},
        {table({intervalRow(1, 2, {}, 11)}),
         kCannotRead + QStringLiteral(": line 3: the row has 11 fields; an interval row needs at least 25.")},
    };
    for (bool append : {false, true}) {
        w->appendFile = append;
        for (const auto &[text, message] : refused) {
            toolkit::setClipboardText(QStringLiteral("Section Name:\tRidge\n") + text);
            prompts().script.push_back(ExpectMessage{message});
            paste();
            EXPECT_EQ(tableOf(w), before);
            EXPECT_EQ(w->section.projectTitle, title);
            EXPECT_EQ(w->nIntervals(), 3);
            EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 3);
        }
    }

    // Cancel in the question leaves the section too.
    toolkit::setClipboardText(QStringLiteral("Section Name:\tRidge\n") + table({intervalRow(1, 2)}));
    paste(ConfirmAnswer::Cancel);
    EXPECT_EQ(tableOf(w), before);
    EXPECT_EQ(w->section.projectTitle, title);
}

// Samples not yet tied to an interval ("Int. #" 0) are read from a file and
// from the clipboard alike, listed with an empty interval cell, drawn nowhere
// and saved as they were.
TEST_F(ClipboardSectionTest, SamplesInNoIntervalAreReadListedAndKept)
{
    Window1 *w = frontWindow();
    const QString text = table(
        {intervalRow(1, 2), intervalRow(2, 3)},
        {sampleRow(QStringLiteral("S9"), 0, 0, 1.5), sampleRow(QStringLiteral("A"), 2, 1, 3)});
    toolkit::setClipboardText(text);
    paste();
    ASSERT_EQ(w->nSamples(), 2);
    EXPECT_EQ(w->section.sampleAt(1).Interval_num, 0);
    const QAbstractItemModel *list = w->ListboxSamples()->model();
    EXPECT_EQ(list->index(0, 1).data().toString(), QStringLiteral("S9"));
    EXPECT_EQ(list->index(0, 2).data().toString(), QString());
    EXPECT_EQ(list->index(1, 2).data().toString(), QStringLiteral("2"));
    EXPECT_TRUE(tableOf(w).contains(QStringLiteral("\nS9\t0\t0\t1.5\t")));

    // Appended by File > Open: kept in none and where it was.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("field.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(ExpectConfirm{kQuestion, ConfirmAnswer::Action});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
    ASSERT_EQ(w->nSamples(), 4);
    EXPECT_EQ(w->section.sampleAt(3).Interval_num, 0);
    EXPECT_EQ(w->section.sampleAt(3).DistAboveBase, 1.5);
    EXPECT_EQ(w->section.sampleAt(4).Interval_num, 4);
    EXPECT_EQ(list->index(2, 2).data().toString(), QString());
}

TEST_F(ClipboardSectionTest, AnyLineEndAndNoneAfterTheLastLine)
{
    Window1 *a = frontWindow();
    open(QStringLiteral("section_v3.txt"));
    const QString copied = tableOf(a);
    ASSERT_TRUE(copied.endsWith(u'\n'));
    const QString lastLineOpen = copied.chopped(1);
    for (const QString &end : {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        SCOPED_TRACE(end.size() == 2 ? "CRLF" : end == u"\r" ? "CR" : "LF");
        for (const QString &text : {copied, lastLineOpen}) {
            toolkit::setClipboardText(QString(text).replace(u'\n', end));
            Window1 *w = newWindow();
            paste();
            EXPECT_EQ(tableOf(w), copied);
        }
    }
}

// A spreadsheet's "Unicode text" comes onto the clipboard as the bytes of
// UTF-16 after a byte-order mark, either order, and some programs put a
// mark before UTF-8: each pastes as the text itself (they used to be refused).
TEST_F(ClipboardSectionTest, UnicodeTextWithAByteOrderMarkPastesAsTheText)
{
    Window1 *a = frontWindow();
    open(QStringLiteral("section_v3.txt"));
    const QString copied = tableOf(a);
    ASSERT_TRUE(copied.contains(QChar(0x00B1))) << "a character beyond ASCII is in the table";
    auto utf16 = [&](QStringConverter::Encoding order, const char *mark) {
        return QByteArray(mark) + QStringEncoder(order).encode(copied);
    };
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 little endian", utf16(QStringConverter::Utf16LE, "\xFF\xFE")},
        {"UTF-16 big endian", utf16(QStringConverter::Utf16BE, "\xFE\xFF")},
        {"UTF-8 after a mark", "\xEF\xBB\xBF" + copied.toUtf8()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        toolkit::setClipboardData(c.bytes, QStringLiteral("text/plain"));
        Window1 *w = newWindow();
        paste();
        EXPECT_EQ(tableOf(w), copied);
    }
}

// A table without velocities replacing one with velocities leaves none, so
// that a plot in two-way time still draws: through File > Open and Paste alike.
TEST_F(ClipboardSectionTest, ReplaceDerivesVelocitiesFromTheTable)
{
    Window1 *w = frontWindow();
    for (const bool viaPaste : {false, true}) {
        SCOPED_TRACE(viaPaste ? "paste" : "open");
        open(QStringLiteral("section_v3.txt"), w->nIntervals() > 0 ? std::optional(ConfirmAnswer::Alternate)
                                                                     : std::nullopt);
        ASSERT_TRUE(w->section.hasVelocity);
        w->section.myPlot.twoWayTime = true;
        if (viaPaste) {
            toolkit::setClipboardText(QString::fromUtf8(testsupport::readFixture(QStringLiteral("section_v1.txt"))));
            paste(ConfirmAnswer::Alternate);
        } else {
            open(QStringLiteral("section_v1.txt"), ConfirmAnswer::Alternate);
        }
        EXPECT_EQ(w->nIntervals(), 2);
        EXPECT_FALSE(w->section.hasVelocity);
        EXPECT_GT(w->CummThicknessToInt(2), 0) << "heights drawn as lengths, not as times of 0";
    }
}

// A pasted section appended to one without intervals brings its own
// lithology types; appended onto intervals, the old types keep their places;
// a paste without interval rows leaves them, Replace included.
TEST_F(ClipboardSectionTest, PastedIntervalsBringTheirLithologyTypesIntoASectionWithoutIntervals)
{
    const QString rows = table(
        {intervalRow(1, 2), intervalRow(2, 1, {{1, QStringLiteral("Shale")}, {21, QStringLiteral("35.5")}}),
         intervalRow(3, 1)});
    auto names = [](const Window1 *w) {
        QStringList out;
        for (const model::Lithology &l : w->section.lithType)
            out << l.name;
        return out;
    };

    Window1 *w = newWindow();
    ASSERT_GT(w->section.lithType.size(), 2u);
    model::Sample loose;
    loose.ID = QStringLiteral("S1");
    w->section.samples.push_back(loose); // samples, but no interval uses a type
    toolkit::setClipboardText(rows);
    paste(ConfirmAnswer::Action);
    ASSERT_EQ(w->nIntervals(), 3);
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("Sandstone"), QStringLiteral("Shale")}));
    EXPECT_EQ(w->section.filterIntervals.size(), 2u);
    EXPECT_EQ(w->section.intervalAt(1).type, 0);
    EXPECT_EQ(w->section.intervalAt(2).type, 1);
    EXPECT_EQ(w->section.intervalAt(3).type, 0);
    EXPECT_DOUBLE_EQ(w->section.lithType[1].width, 35.5);
    EXPECT_EQ(w->nSamples(), 1);

    Window1 *v = newWindow();
    open(QStringLiteral("section_v3.txt"));
    const QStringList before = names(v);
    paste(ConfirmAnswer::Action);
    ASSERT_EQ(v->nIntervals(), 6);
    EXPECT_EQ(names(v).mid(0, before.size()), before);

    // Samples alone, in no interval, replace the section and keep its types.
    const QStringList grown = names(v);
    toolkit::setClipboardText(table({}, {sampleRow(QStringLiteral("S9"), 0, 0, 1)}));
    paste(ConfirmAnswer::Alternate);
    EXPECT_EQ(v->nIntervals(), 0);
    EXPECT_EQ(v->nSamples(), 1);
    EXPECT_EQ(names(v), grown);
    EXPECT_EQ(v->section.filterIntervals.size(), size_t(grown.size()));
}

// Numbers a person reads carry at most 15 significant digits: the running
// sum, a converted length and a height come out as the user would write them,
// on the clipboard and on the detail pages alike.
TEST_F(ClipboardSectionTest, NumbersCopiedAndShownCarryNoBinaryNoise)
{
    Window1 *w = frontWindow();
    open(QStringLiteral("section_v3.txt"));
    model::Section &s = w->section;
    s.changeInterval(1, [](auto &e) { e.thickness = 0.1; });
    s.changeInterval(2, [](auto &e) { e.thickness = 0.2; });
    s.changeInterval(
        3, [](auto &e) { e.thickness = 224.8; }); // running sums 0.30000000000000004, 225.10000000000002
    s.changeInterval(3, [](auto &e) { e.velocity = 100 / 25.4 * 2.5; });
    // Sample 3 in interval 3, whose base lies at 0.30000000000000004.
    s.changeSample(3, [](auto &e) { e.distWithinInverval = 9.542519670000001; });
    s.changeSample(3, [](auto &e) { e.DistAboveBase = 9.842519670000001; });
    s.changeInterval(1, [](auto &e) { e.strike = 238.60999999999999; });
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditCopySection")));
    const QStringList lines = toolkit::clipboardText().split(u'\n');
    const auto cells = [&](int line, std::initializer_list<int> columns) {
        const QStringList fields = lines.at(line).split(u'\t');
        QStringList out;
        for (int c : columns)
            out << fields.at(c);
        return out;
    };
    EXPECT_EQ(cells(1, {2, 3, 4}), (QStringList{"0.1", "0.1", "238.61"}));
    EXPECT_EQ(cells(2, {2, 3}), (QStringList{"0.2", "0.3"}));
    EXPECT_EQ(cells(3, {2, 3, 28}), (QStringList{"224.8", "225.1", "9.84251968503937"}));
    EXPECT_EQ(cells(8, {2, 3}), (QStringList{"9.54251967", "9.84251967"}));

    // The table pasted into a new window and copied again is the same text.
    const QString copied = toolkit::clipboardText();
    // Interval 1, now 0.1 thick, leaves its samples outside: named, and kept.
    Window1 *other = newWindow();
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "The section was pasted, but samples \"S1\" (line 7) and \"S2\" (line 8) lie outside their "
        "intervals and were kept as they stand.")});
    paste();
    EXPECT_EQ(tableOf(other), copied);

    // The pages show the same numbers.
    w->activateWindow();
    w->section.changeInterval(2, [](auto &e) { e.thickness = 0.1 + 0.2; });
    w->intervalToDisplay = 2;
    w->FillIntervalDetails();
    EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("0.3"));
    w->sampleToDisplay = 3;
    w->FillSampleDetails();
    EXPECT_EQ(w->TextFieldDistFromIntBase()->text(), QStringLiteral("9.54251967"));
    EXPECT_EQ(w->TextFieldDistFromSectionBase()->text(), QStringLiteral("9.84251967"));
}
