// File > Open through the real window: the question, replace and append, the
// title and the Windows-menu entry, and reads that fail without a trace.

#include "app/doc_window_and_menu.h"
#include "io/section_table/section_table_reader.h"
#include "io/section_table/table_builder.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/ui/busy_cursor.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTableView>
#include <QTemporaryDir>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectOpenFile;
using testsupport::fixturePath;
using tabletest::intervalRow;
using tabletest::sampleRow;
using tabletest::table;
using toolkit::ConfirmAnswer;

namespace {

// Everything a read could touch, in one comparable text.
QString fingerprint(const Window1 *w)
{
    // The text leaves out appendFile. The test of failed reads changes that flag after taking its
    // first fingerprint, so with the flag in the text every second comparison there would fail.
    const model::Section &s = w->section;
    QStringList out;
    out << s.units << s.projectTitle << QString::number(s.hasVelocity)
        << QString::number(s.colorByLithology) << s.SampleTypes.join(u',')
        << s.baseBoundaryTypes.join(u',');
    // Notes and sample list go in through one two-argument arg() call, which fills %4 and %5 in a
    // single pass. With two calls, a note containing text such as "%1" would have the sample list
    // written into it.
    for (const model::interval &iv : s.intervals)
        out << QStringLiteral("I %1 %2 %3 %4 [%5]")
                   .arg(iv.thickness)
                   .arg(iv.type)
                   .arg(iv.top)
                   .arg(iv.notes, iv.Samples.join(u';'));
    for (const model::Sample &sm : s.samples)
        out << QStringLiteral("S %1 %2 %3").arg(sm.ID).arg(sm.Interval_num).arg(sm.DistAboveBase);
    for (const model::Lithology &l : s.lithType)
        out << QStringLiteral("L ") + l.name;
    for (const model::Lithology &l : s.FmType)
        out << QStringLiteral("F ") + l.name;
    out << QStringLiteral("title ") + w->windowTitle();
    // A window without a menu entry gives "none", so a lost entry shows up as a difference in the
    // text and not as a null dereference.
    const WindowMenuItem *entry = DocWindowAndMenu1::entryOf(w);
    out << QStringLiteral("entry ") + (entry ? entry->text() : QStringLiteral("none"));
    out << QStringLiteral("sel %1 %2").arg(w->intervalToDisplay).arg(w->sampleToDisplay);
    // The row counts come from the list models and not from the section, so a list that was
    // refilled or emptied while the section stayed the same still changes the text.
    out << QStringLiteral("rows %1 %2")
               .arg(w->ListboxIntervals()->model()->rowCount())
               .arg(w->ListboxSamples()->model()->rowCount());
    return out.join(u'\n');
}

// open_and_paste_test.cpp holds its own copy of this wording; if the question's text changes, both
// have to change.
const QString kQuestion = QStringLiteral(
    "You have already entered some data. Do you want to append the new data or replace the old "
    "data?");

// The tests queue the expected prompts first and then dispatch the menu command, which runs
// through the prompts before it returns.
class ReadDataTest : public AppFixture {
protected:
    // GoogleTest builds a new fixture object for each test, and the folder is deleted with it, so
    // file names can repeat from test to test.
    QTemporaryDir dir;

    // Takes bytes and opens the file without text mode, so line ends and NULs reach the disk
    // exactly as given; the CR and CRLF test depends on that. The QFile closes as the function
    // returns, so the contents are written out before a caller uses the path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // This has to be EXPECT and not ASSERT: a fatal assertion returns without a value, which
        // does not compile in a function returning QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // File > Open in the front window with the given file, answering the
    // question when one is expected.
    bool open(const QString &path, std::optional<ConfirmAnswer> answer = std::nullopt)
    {
        // The order of the queue is the order on screen: first the file dialog, then the question.
        prompts().script.push_back(ExpectOpenFile{path});
        if (answer)
            prompts().script.push_back(ExpectConfirm{kQuestion, *answer});
        // The result is true when the file was taken in. It is false when the dialog or the
        // question was cancelled and when the read failed, so callers can check the outcome
        // without looking at the window.
        return mainMenuBar().dispatch(QStringLiteral("FileOpen"));
    }
};

} // namespace

TEST_F(ReadDataTest, OpeningIntoAnEmptyWindowAsksNothing)
{
    Window1 *w = frontWindow();
    ASSERT_TRUE(open(fixturePath(QStringLiteral("section_v3.txt"))));
    EXPECT_EQ(w->nIntervals(), 3);
    EXPECT_EQ(w->nSamples(), 3);
    EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("section_v3.txt"));
    EXPECT_EQ(DocWindowAndMenu1::entryOf(w)->text(), QStringLiteral("section_v3.txt"));
    // The file's name wins over the name line when replacing.
    EXPECT_EQ(w->section.projectTitle, QStringLiteral("section_v3.txt"));
    // After an ordinary file the section counts as saved; RecoveryFileKeepsTheSectionName shows
    // the case where it does not.
    EXPECT_TRUE(w->section.savedState);
    EXPECT_TRUE(prompts().confirmsShown.isEmpty());

    // A cancelled open dialog does nothing.
    prompts().script.push_back(ExpectOpenFile{QString()});
    // No question is queued although the window now holds a section: the cancelled dialog has to
    // end the command before one is asked.
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
    EXPECT_EQ(w->nIntervals(), 3);
}

TEST_F(ReadDataTest, AppendThenReplace)
{
    Window1 *w = frontWindow();
    ASSERT_TRUE(open(fixturePath(QStringLiteral("section_v3.txt"))));

    // Append a table in cm onto the section in m: above it, converted.
    ASSERT_TRUE(open(fixturePath(QStringLiteral("section_v2.txt")), ConfirmAnswer::Action));
    // This is a reference to the record of the latest question, not a copy, so its checks have to
    // come before the next open() that asks again.
    const toolkit::ConfirmRequest &q = prompts().lastConfirm;
    EXPECT_EQ(q.icon, toolkit::ConfirmIcon::Caution);
    EXPECT_EQ(q.explanation,
              QStringLiteral("Appended data are always added to the TOP of the existing section. "
                             "Click Cancel if you don't want to leave the already entered data "
                             "unchanged and especially if you want to save the save the data "
                             "before replacing it. "));
    // These labels fix what the answers mean throughout: Action appends and Alternate replaces.
    EXPECT_EQ(q.actionButton, QStringLiteral("Append"));
    EXPECT_EQ(q.alternateButton, QStringLiteral("Replace"));
    EXPECT_EQ(q.cancelButton, QStringLiteral("Cancel"));
    // The window remembers the answer: Append leaves the flag true, and the Replace further down
    // sets it to false.
    EXPECT_TRUE(w->appendFile);
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
    ASSERT_EQ(w->nIntervals(), 4);
    // The section keeps its metres and the new row is converted: 40 cm in the file becomes 0.4 m.
    // With three intervals already there, the added one becomes number 4.
    EXPECT_DOUBLE_EQ(w->section.intervalAt(4).thickness, 0.4);
    ASSERT_EQ(w->nSamples(), 4);
    const model::Sample &w1 = w->section.sampleAt(4);
    EXPECT_EQ(w1.ID, QStringLiteral("W1"));
    // The sample follows its interval when that is renumbered: interval 1 of the appended file is
    // 3 + 1 = 4 here.
    EXPECT_EQ(w1.Interval_num, 4);
    EXPECT_DOUBLE_EQ(w1.DistAboveBase, 7.2);
    // Appending joins the two names with a plus sign, the existing one first, while the window
    // title and the menu entry take the name of the latest file alone.
    EXPECT_EQ(w->section.projectTitle, QStringLiteral("section_v3.txt+section_v2.txt"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("section_v2.txt"));
    EXPECT_EQ(DocWindowAndMenu1::entryOf(w)->text(), QStringLiteral("section_v2.txt"));

    // Replace: the selection and the interval being added belong to the old section.
    w->intervalToDisplay = 4;
    w->sampleToDisplay = 4;
    w->addingInterval = true;
    w->tempInterval = model::interval();
    ASSERT_TRUE(open(fixturePath(QStringLiteral("section_v1.txt")), ConfirmAnswer::Alternate));
    EXPECT_FALSE(w->appendFile);
    EXPECT_EQ(w->nIntervals(), 2);
    EXPECT_EQ(w->nSamples(), 0);
    // Unlike an append, a replace takes over the units of the file.
    EXPECT_EQ(w->section.units, QStringLiteral("ft"));
    // The new section has two intervals and no samples, so a selection left at 4 would point past
    // the end of both.
    EXPECT_EQ(w->intervalToDisplay, 0);
    EXPECT_EQ(w->sampleToDisplay, 0);
    EXPECT_FALSE(w->addingInterval);
    EXPECT_FALSE(w->tempInterval.has_value());
    EXPECT_EQ(w->section.projectTitle, QStringLiteral("section_v1.txt"));
}

TEST_F(ReadDataTest, CancelledQuestionChangesNothing)
{
    Window1 *w = frontWindow();
    ASSERT_TRUE(open(fixturePath(QStringLiteral("section_v3.txt"))));
    const QString before = fingerprint(w);
    // The file is read before the question is asked, so on Cancel a complete table already exists
    // and has to be dropped without touching the window.
    EXPECT_FALSE(open(fixturePath(QStringLiteral("section_v1.txt")), ConfirmAnswer::Cancel));
    EXPECT_EQ(fingerprint(w), before);
}

TEST_F(ReadDataTest, FailedReadsSayWhyAndLeaveSectionTitleAndMenuAsTheyWere)
{
    Window1 *w = frontWindow();
    ASSERT_TRUE(open(fixturePath(QStringLiteral("section_v3.txt"))));
    // The selection is set to values other than 0 before the fingerprint is taken, so a failed
    // read that resets it is noticed.
    w->intervalToDisplay = 2;
    w->sampleToDisplay = 1;
    const QString before = fingerprint(w);

    using Cells = std::map<int, QString>;
    const QString good = intervalRow(1, 1);
    QStringList fiveIntervals;
    for (int k = 1; k <= 5; ++k)
        fiveIntervals << intervalRow(k, 1);
    const struct {
        QByteArray bytes;
        const char *message; // after the quoted file name
    } bad[] = {
        // not a table at all
        {QByteArray(), "could not be read: there is nothing in it."},
        {QByteArray("\x00\x01\xff\xfe binary\x00\n\x03", 11),
         "could not be read: line 1: this is not the header line of a section data table."},
        {(QStringLiteral("Section Name:\tOther\n") + QStringLiteral("Interval\tLithology\n") + good).toUtf8(),
         "could not be read: line 2: this is not the header line of a section data table."},
        {(sectiontable::headerText(3, u"m") + QStringLiteral("\t\n") + good).toUtf8(),
         "could not be read: line 1: this is not the header line of a section data table."},
        // rows that fail after good rows were read
        {table({good, intervalRow(2, 1, {}, 21), good}).toUtf8(),
         "could not be read: line 3: the row has 21 fields; an interval row needs at least 25."},
        // cut short after field 16: refused as a paste refuses it, not dropped
        {table({good, intervalRow(2, 1, {}, 17), good}).toUtf8(),
         "could not be read: line 3: the row has 17 fields; an interval row needs at least 25."},
        {table({good, intervalRow(2, 1, {{2, QStringLiteral("abc")}})}).toUtf8(),
         "could not be read: line 3: the thickness \"abc\" is not a number."},
        {table({good, intervalRow(2, 1, {{2, QStringLiteral("1e999")}})}).toUtf8(),
         "could not be read: line 3: the thickness \"1e999\" is a number too large to use."},
        {table({good, intervalRow(2, 1, {{2, QStringLiteral("1-2")}})}).toUtf8(),
         "could not be read: line 3: the thickness \"1-2\" is not a number."},
        {table({good, intervalRow(2, 1, {{20, QStringLiteral("12345678")}})}).toUtf8(),
         "could not be read: line 3: the colour \"12345678\" is not nine digits (RRRGGGBBB)."},
        {table({good, intervalRow(2, 1, {{28, QStringLiteral("nan")}})}).toUtf8(),
         "could not be read: line 3: the sonic velocity \"nan\" is not a number."},
        {table({good, intervalRow(2, 1, {{14, QStringLiteral("02")}, {15, QStringLiteral("30")}})}).toUtf8(),
         "could not be read: line 3: the date 2021-2-30 is not a valid date."},
        {table({good, intervalRow(2, 1, {{16, QStringLiteral("25:99")}})}).toUtf8(),
         "could not be read: line 3: the time \"25:99\" is not a time of day."},
        {table(fiveIntervals,
               {sampleRow(QStringLiteral("A"), 1, 0, 0), sampleRow(QStringLiteral("B"), 99, 0, 0)})
             .toUtf8(),
         "could not be read: line 10: sample \"B\" names interval 99, but the table has 5 intervals."},
        {table({good},
               {sampleRow(QStringLiteral("A"), 1, 0, 0),
                sampleRow(QStringLiteral("B"), 1, 0, 0, {{9, QStringLiteral("_")}})})
             .toUtf8(),
         "could not be read: line 6: the year \"_\" is not a whole number."},
        {table({good},
               {sampleRow(QStringLiteral("A"), 1, 0, 0, Cells{}, 14),
                sampleRow(QStringLiteral("B"), 1, 0, 0, {{2, QStringLiteral("inf")}})})
             .toUtf8(),
         "could not be read: line 6: the height above the interval base \"inf\" is a number too large to "
         "use."},
    };
    // Each is read before anything is asked: the refusal comes with no
    // question, whichever mode the last answer left the window in.
    int n = 0;
    for (const auto &b : bad) {
        const QString name = QStringLiteral("bad%1.txt").arg(n);
        const QString path = writeFile(name, b.bytes);
        // The name above uses n before it is raised here. The flag alternates: bad0.txt is read
        // with it false, bad1.txt with it true, and so on. At the end n is the number of files
        // tried.
        w->appendFile = (n++ % 2) != 0;
        const QString message = u'"' + name + QStringLiteral("\" ") + QString::fromUtf8(b.message);
        prompts().script.push_back(ExpectOpenFile{path});
        prompts().script.push_back(testsupport::ExpectMessage{message});
        EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileOpen"))) << message.toStdString();
        EXPECT_EQ(fingerprint(w), before) << message.toStdString();
    }
    // One message for each bad file, so none was refused silently or reported twice; the good read
    // at the start showed none.
    EXPECT_EQ(prompts().messagesShown.size(), n);

    // A file that is not there, or a folder, is named before anything is
    // asked, with the system's reason.
    QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
    // The reasons are the operating system's own error texts, here in the English wording of
    // Unix-like systems.
    const std::pair<const char *, const char *> unopenable[] = {
        {"missing.txt", "\"missing.txt\" could not be read: No such file or directory."},
        {"folder.txt", "\"folder.txt\" could not be read: Is a directory."},
    };
    for (const auto &[name, message] : unopenable) {
        prompts().script.push_back(ExpectOpenFile{dir.filePath(QString::fromUtf8(name))});
        prompts().script.push_back(testsupport::ExpectMessage{QString::fromUtf8(message)});
        EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
        EXPECT_EQ(fingerprint(w), before);
    }
}

// The wait cursor shows while a file is read and the window takes it in,
// and goes when the reading ends, also when it fails (the prompts check that
// none is answered under it).
TEST_F(ReadDataTest, ReadsShowTheWaitCursorWhileTheyRun)
{
    // The lists are filled under it: the window is ready before it goes.
    Window1 *w = frontWindow();
    std::vector<bool> busyAtFill;
    {
        // Serves as the context object of the connections, which end with this block. The list
        // that the lambda fills by reference is declared outside and so outlives them.
        QObject listening;
        for (QTableView *list : {w->ListboxIntervals(), w->ListboxSamples()})
            QObject::connect(list->model(), &QAbstractItemModel::modelReset, &listening, [&busyAtFill] {
                // overrideCursor() returns null when no override is set, so the pointer is tested
                // before its shape is read.
                const QCursor *cursor = QGuiApplication::overrideCursor();
                busyAtFill.push_back(cursor && cursor->shape() == Qt::WaitCursor);
            });
        // The count keeps running, so it is compared with its value just before the read and not
        // with a fixed number.
        const int before = toolkit::BusyCursor::shownCount();
        ASSERT_TRUE(open(fixturePath(QStringLiteral("section_v3.txt"))));
        EXPECT_GT(toolkit::BusyCursor::shownCount(), before);
    }
    // Exactly two entries: each list is reset once, and both times under the wait cursor. A second
    // refill, or one after the cursor has gone, would fail here.
    EXPECT_EQ(busyAtFill, (std::vector<bool>{true, true}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    const int before = toolkit::BusyCursor::shownCount();
    const QString bad = writeFile(QStringLiteral("bad.txt"), "no table\n");
    prompts().script.push_back(ExpectOpenFile{bad});
    prompts().script.push_back(testsupport::ExpectMessage{});
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
    // A failed read shows the cursor exactly once, and the null override below proves that it was
    // taken away again.
    EXPECT_EQ(toolkit::BusyCursor::shownCount(), before + 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ReadDataTest, CrAndCrlfFiles)
{
    const QByteArray lf = testsupport::readFixture(QStringLiteral("section_v3.txt"));
    for (const QByteArray &end : {QByteArray("\r"), QByteArray("\r\n")}) {
        // replace() changes the array in place, so it works on a copy; the second pass needs the
        // original with its LF line ends.
        const QString path = writeFile(end.size() == 1 ? QStringLiteral("cr.txt") : QStringLiteral("crlf.txt"),
                                       QByteArray(lf).replace("\n", end));
        // Each pass gets a new, empty window. In a filled one the read would raise the question,
        // for which nothing is queued.
        mainMenuBar().dispatch(QStringLiteral("FileNew"));
        processEvents();
        Window1 *w = frontWindow();
        ASSERT_TRUE(open(path));
        EXPECT_EQ(w->nIntervals(), 3);
        EXPECT_EQ(w->nSamples(), 3);
        // The line break inside the note comes out as a plain newline whichever line end the file
        // uses.
        EXPECT_EQ(w->section.intervalAt(1).notes, QStringLiteral("cross\nbedded"));
    }
}

TEST_F(ReadDataTest, RecoveryFileKeepsTheSectionName)
{
    Window1 *w = frontWindow();
    w->section.projectTitle = QStringLiteral("Field day");
    // Only the file's name sets it apart; the contents are an ordinary table with one interval.
    // The window has a section name but no intervals or samples, so no question is expected.
    const QString path = writeFile(QStringLiteral("RecoveryFile.txt"), table({intervalRow(1, 2)}).toUtf8());
    ASSERT_TRUE(open(path));
    EXPECT_EQ(w->section.projectTitle, QStringLiteral("Field day"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("RecoveryFile.txt"));
    EXPECT_FALSE(w->section.savedState);
}

TEST_F(ReadDataTest, RenamesItsOwnEntryWhenTitlesAreEqual)
{
    Window1 *first = frontWindow();
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    Window1 *second = frontWindow();
    // With equal titles and equal menu texts, a search by text could find the first window's
    // entry. The entry to rename has to be found through the window itself.
    for (Window1 *w : {first, second}) {
        w->setWindowTitle(QStringLiteral("Same"));
        DocWindowAndMenu1::entryOf(w)->setText(QStringLiteral("Same"));
    }
    ASSERT_TRUE(open(fixturePath(QStringLiteral("section_v1.txt"))));
    EXPECT_EQ(DocWindowAndMenu1::entryOf(first)->text(), QStringLiteral("Same"));
    EXPECT_EQ(DocWindowAndMenu1::entryOf(second)->text(), QStringLiteral("section_v1.txt"));
}

TEST_F(ReadDataTest, GetDataFileVersionLeavesTheSectionAlone)
{
    Window1 *w = frontWindow();
    // The header names ft, yet the section stays in m: the call reports the version and does not
    // take over the units.
    EXPECT_EQ(w->getDataFileVersion(sectiontable::headerText(3, u"ft")), 3);
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
    // A single trailing space is enough for -1, so the header line has to match exactly.
    EXPECT_EQ(w->getDataFileVersion(sectiontable::headerText(2, u"cm") + u' '), -1);
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
}

class CommandLineDocumentTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The document has to be listed before the base SetUp() runs, because that is where the
        // application starts and reads it.
        documents << fixturePath(QStringLiteral("section_v3.txt"));
        AppFixture::SetUp();
    }
};

TEST_F(CommandLineDocumentTest, IsReadIntoItsWindowWithoutAQuestion)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("section_v3.txt"));
    EXPECT_EQ(w->nIntervals(), 3);
    EXPECT_EQ(w->nSamples(), 3);
    EXPECT_EQ(DocWindowAndMenu1::entryOf(w)->text(), QStringLiteral("section_v3.txt"));
    // The window is still empty when the document is read at start, so there is nothing to append
    // to or replace.
    EXPECT_TRUE(prompts().confirmsShown.isEmpty());
}

// A document that is no section table: its window says why and is not
// dressed up as the document.
class BadCommandLineDocumentTest : public AppFixture {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("sec.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(table({intervalRow(1, 1), intervalRow(2, 1, {{2, QStringLiteral("abc")}})}).toUtf8());
        // Closed by hand because f is still in scope when the application starts below; without
        // this the rows could still sit in the buffer when the file is read.
        f.close();
        documents << path;
        startUpPrompts.push_back(testsupport::ExpectMessage{
            QStringLiteral("\"sec.txt\" could not be read: line 3: the thickness \"abc\" is not a number.")});
        AppFixture::SetUp();
    }
};

TEST_F(BadCommandLineDocumentTest, SaysWhyAndKeepsANewWindowsTitle)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(prompts().messagesShown.size(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(DocWindowAndMenu1::entryOf(w)->text(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(w->nIntervals(), 0);
    EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 0);
}
