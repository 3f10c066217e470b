// File > Parse Column and the "Parse Text File" dialog through the real
// application, and the two-column unit file reader of the section window.

#include "import/columns/ui/parse_text_file_window.h"
#include "import/columns/ui/preview_model.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/vocabularies.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "toolkit/open_file.h"
#include "toolkit/ui/busy_cursor.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;

namespace {

// A field spreadsheet saved as CSV: a heading, quoted cells that hold the
// delimiter, quotes and a line break, an error cell, an empty row and
// Windows line ends.
const QByteArray kFieldFile = "Unit,Lithology,Thickness (m),Notes\r\n"
                              "U3,\"Sandstone, fine\",2.5,\"cross-bedded, \"\"herringbone\"\"\"\r\n"
                              "U2,Shale,#VALUE!,\r\n"
                              ",,,\r\n"
                              "U1,limestone,1.25,\"fossils\r\nbrachiopods\"\r\n";

// Reads the entries in order, the blank first one included, so a single list comparison checks
// count, order and text together.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The notes come out in the order of the section's intervals, which starts at the base. A file
// read from the top down therefore appears here reversed: rows A, B give "B", "A".
QStringList notesOf(const model::Section &s)
{
    QStringList out;
    for (const model::interval &iv : s.intervals)
        out << iv.notes;
    return out;
}

// Each test starts with a front window whose section holds no intervals and just the five standard
// lithology types. Prompts are answered from a script, so a test must queue each expected message
// or file choice before the call that raises it.
class ParseColumnTest : public AppFixture {
protected:
    // The directory and its files are removed with the fixture, so the paths that writeFile
    // returns are good for one test only.
    QTemporaryDir dir;
    // Found once in SetUp and not looked up again, so that a test can still address this window
    // after another one has come to the front.
    Window1 *w = nullptr;

    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null window.
        ASSERT_NE(w, nullptr);
        // The types must be filled in after this assignment, which replaces the whole section, its
        // type list included.
        w->section = model::Section();
        model::StandardDataTypes(w->section);
    }

    // Writes the bytes unchanged and returns the full path. Leaving the function destroys the
    // QFile, which flushes and closes it, so the content is complete on disk before the caller
    // reads it.
    QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A dialog filled with the text, as the command leaves it before showing it.
    ParseTextFileWindow *dialogFor(const QString &text)
    {
        ParseTextFileWindow *d = ParseTextFileWindow::instance(w);
        d->ParseTextFile(text);
        return d;
    }

    // Runs File > Parse Column on a file and answers the modal dialog.
    bool parseColumn(const QString &path, std::function<void(ParseTextFileWindow *)> answer)
    {
        // The order matters: the command asks for a file first and shows the dialog after that.
        // Messages that the answer function queues are appended behind these two entries.
        prompts().script.push_back(ExpectOpenFile{path});
        prompts().script.push_back(testsupport::answerDialog(std::move(answer)));
        // The answer function runs inside this call, because the dialog is modal. It may therefore
        // capture the caller's local variables by reference or value without outliving them.
        const bool handled = w->FileParseColumn_Action();
        // Lets pending events run before a test looks at the result, for instance at whether a
        // dialog is still among the window's children.
        processEvents();
        return handled;
    }
};

} // namespace

TEST_F(ParseColumnTest, FieldFileThroughTheMenuBuildsTheColumn)
{
    const QString path = writeFile("field.csv", kFieldFile);
    // The count is compared with its earlier value, since other work may already have shown the
    // busy cursor before this test reached the command.
    const int busyBefore = toolkit::BusyCursor::shownCount();
    const bool handled = parseColumn(path, [this, busyBefore](ParseTextFileWindow *d) {
        EXPECT_GT(toolkit::BusyCursor::shownCount(), busyBefore); // while the file was scanned
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Parse Text File"));
        const columnsui::PreviewModel *grid = d->previewModel();
        // A failed ASSERT leaves only this lambda, not the test around it. It stops the cell
        // checks below from asking for rows that do not exist.
        ASSERT_EQ(grid->rowCount(), 5);
        EXPECT_EQ(grid->columnCount(), 5);
        EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Row #"));
        // Model rows count from 0 and the shown numbers from 1, so model row 1 shows "2".
        EXPECT_EQ(grid->data(grid->index(1, 0)).toString(), QStringLiteral("2"));
        EXPECT_EQ(grid->data(grid->index(1, 2)).toString(), QStringLiteral("Sandstone, fine"));
        EXPECT_EQ(grid->data(grid->index(1, 3)).toString(), QStringLiteral("2.5"));
        // Column 0 carries the row's check box as well as its number, and rows start out ticked.
        EXPECT_EQ(grid->data(grid->index(4, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(grid->data(grid->index(4, 4)).toString(), QStringLiteral("fossils\nbrachiopods"));
        // The blank entry in front makes an entry's index equal to its column number. That is why
        // the tests can write setCurrentIndex(3) for column 3, and why index 0 means that no
        // column is assigned.
        EXPECT_EQ(itemsOf(d->PopupMenu2()), (QStringList{"", "1", "2", "3", "4"}));
        EXPECT_EQ(itemsOf(d->PopupMenu17()), (QStringList{"m", "cm", "ft", "in"}));
        EXPECT_EQ(d->focusWidget(), d->TextField1());
        // The "2" is preselected so that typing replaces it. Starting at row 2 leaves out the
        // heading, which is why the report below names rows 3 and 4 but not row 1.
        EXPECT_EQ(d->TextField1()->selectedText(), QStringLiteral("2"));
        d->PopupMenu2()->setCurrentIndex(2);
        d->PopupMenu3()->setCurrentIndex(3);
        // Two columns may be listed for the notes. Their texts are joined with "; ", so the last
        // record gives "U1; fossils\nbrachiopods".
        d->ComboBox1()->setEditText(QStringLiteral("1,4"));
        // The error cell and the empty row are passed over, and said so.
        // So is a lithology taken as a type of another name.
        prompts().script.push_back(ExpectMessage{QStringLiteral(
            "2 rows were not imported because the thickness column holds no number there (rows 3 and 4).\n"
            "These lithologies were taken as a lithology type of another name: \"Sandstone, fine\" as "
            "\"Sandstone\" (1 row).\n"
            "1 row was read from several lines of the file, because a cell that begins with a double quote "
            "runs to the next double quote: lines 5 to 6.")});
        // Counted afresh, so that the cursor shown during the scan cannot satisfy the check made
        // after the import.
        const int busyBeforeImport = toolkit::BusyCursor::shownCount();
        // The report is raised while the click is being handled, so it had to be in the script
        // before this line.
        d->PushButton1()->click();
        EXPECT_GT(toolkit::BusyCursor::shownCount(), busyBeforeImport);
    });
    EXPECT_TRUE(handled);
    EXPECT_TRUE(w->findChildren<ParseTextFileWindow *>().isEmpty()); // closed and gone

    // The file ran from the top down, so its last unit is at the base.
    EXPECT_EQ(notesOf(w->section),
              (QStringList{"U1; fossils\nbrachiopods", "U3; cross-bedded, \"herringbone\""}));
    // The standard types take indices 0 to 4, so the first type added by an import gets 5.
    // Interval 0 is U1, the last record of the file.
    EXPECT_EQ(w->section.intervals[0].type, 5); // "limestone", added
    EXPECT_EQ(w->section.intervals[1].type, 1); // "sand", held by "Sandstone"
    // The test never refills the list itself, so two rows here show that the import did.
    EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 2);
}

TEST_F(ParseColumnTest, CancelAndUnreadableFilesImportNothing)
{
    // No file chosen: no dialog.
    prompts().script.push_back(ExpectOpenFile{QString()});
    // The result is false whenever the command ends before the dialog opens, and true once the
    // dialog has been shown, even if the user cancels it.
    EXPECT_FALSE(w->FileParseColumn_Action());

    prompts().script.push_back(ExpectOpenFile{dir.filePath(QStringLiteral("gone.csv"))});
    // The reason is built from the system's own text for ENOENT, so the test does not depend on
    // the platform's wording.
    prompts().script.push_back(
        ExpectMessage{QStringLiteral("\"gone.csv\" could not be read: %1. Nothing was imported.")
                          .arg(toolkit::systemErrorText(ENOENT))});
    EXPECT_FALSE(w->FileParseColumn_Action());
    // The length of 10 is given because the data ends in two NUL bytes; without it QByteArray
    // would stop at the first of them.
    prompts().script.push_back(ExpectOpenFile{writeFile("picture.png", QByteArray("\x89PNG\r\n\x1A\n\0\0", 10))});
    prompts().script.push_back(ExpectMessage{QStringLiteral("This file is not a text file. Nothing was imported.")});
    EXPECT_FALSE(w->FileParseColumn_Action());

    // Cancel closes the dialog; a second command starts from a new one.
    const QString path = writeFile("field.csv", kFieldFile);
    // Changes a pop-up and the text field before cancelling, so that the second run would show any
    // choice carried over from this dialog.
    EXPECT_TRUE(parseColumn(path, [](ParseTextFileWindow *d) {
        d->PopupMenu3()->setCurrentIndex(3);
        d->TextField1()->setText(QStringLiteral("1"));
        d->PushButton2()->click();
    }));
    EXPECT_TRUE(parseColumn(path, [](ParseTextFileWindow *d) {
        EXPECT_EQ(d->TextField1()->text(), QStringLiteral("2"));
        // Index 0 is the blank entry. The count of 5, the blank and four columns, shows that the
        // list was filled once and not appended to an earlier one.
        EXPECT_EQ(d->PopupMenu3()->currentIndex(), 0);
        EXPECT_EQ(d->PopupMenu3()->count(), 5);
        d->close(); // the close box
    }));
    // Covers all the runs above together: no choice, a missing file, a binary file, Cancel and the
    // close box.
    EXPECT_EQ(w->nIntervals(), 0);
}

// Checks positions at the design size, then makes the window 100 wider and 50 higher and checks
// which edges each control follows.
TEST_F(ParseColumnTest, DialogLayoutFollowsTheWindowsEdges)
{
    ParseTextFileWindow *d = dialogFor(QStringLiteral("a\tb\tc\n"));
    EXPECT_EQ(d->size(), QSize(616, 489));
    // The pattern is anchored and ends in digits, so it finds only the named controls and not the
    // unnamed child widgets that Qt creates inside combo boxes and tables.
    const QList<QWidget *> controls = d->findChildren<QWidget *>(QRegularExpression(
        QStringLiteral("^(Label|PushButton|Listbox|TextField|GroupBox|PopupMenu|ComboBox|RadioButton)\\d+$")));
    EXPECT_EQ(controls.size(), 43);
    // Maps to the dialog's own coordinates, because a control inside a group box reports its
    // position relative to that box.
    auto at = [d](QWidget *c) { return QRect(c->mapTo(d, QPoint(0, 0)), c->size()); };
    EXPECT_EQ(at(d->PushButton1()), QRect(516, 449, 80, 20));
    EXPECT_EQ(at(d->PopupMenu17()), QRect(506, 410, 80, 20));
    EXPECT_EQ(d->Label11()->text(), QStringLiteral("Notes:"));
    EXPECT_TRUE(d->GroupBox1()->font().bold());
    EXPECT_FALSE(d->Label4()->font().bold());
    EXPECT_TRUE(d->PushButton1()->isDefault());
    EXPECT_TRUE(d->RadioButton1()->isChecked());
    EXPECT_FALSE(d->RadioButton2()->isChecked());

    // Shown before resizing, because Qt holds back resize events for a hidden widget and the
    // controls would not have moved yet.
    d->show();
    d->resize(716, 539);
    processEvents();
    EXPECT_EQ(at(d->Listbox1()), QRect(19, 40, 676, 209));
    // Moved by (100, 50) from (516, 449), so it follows the right and bottom edges. PushButton2
    // keeps its x of 20 and PopupMenu17 its x of 506; those two follow the bottom edge only.
    EXPECT_EQ(at(d->PushButton1()), QRect(616, 499, 80, 20));
    EXPECT_EQ(at(d->PushButton2()), QRect(20, 499, 80, 20));
    EXPECT_EQ(at(d->TextField1()), QRect(616, 261, 80, 22));
    EXPECT_EQ(at(d->PopupMenu17()), QRect(506, 460, 80, 20));
    EXPECT_EQ(d->GroupBox1()->width(), 675);

    // Even rows striped, odd rows white, through the view's own colours.
    EXPECT_TRUE(d->Listbox1()->alternatingRowColors());
    // Qt paints view row 0 with Base and row 1 with AlternateBase, so the stripe colour has to be
    // Base for even rows, counted from 0, to be striped.
    EXPECT_EQ(d->Listbox1()->palette().color(QPalette::Base), QColor(0xF3, 0xF6, 0xFA));
    EXPECT_EQ(d->Listbox1()->palette().color(QPalette::AlternateBase), QColor(Qt::white));
    EXPECT_EQ(d->Listbox1()->horizontalHeader()->sectionSize(3), 80);
    d->close();
}

// Assigning a column to one of these two pop-ups sets the other back to blank, in both directions.
TEST_F(ParseColumnTest, TopsAndThicknessExcludeEachOther)
{
    ParseTextFileWindow *d = dialogFor(QStringLiteral("a,b,c,d\n"));
    // Changing the index from code does not emit activated, which Qt sends only for a user's
    // choice. The helper emits it by hand, after the index is set, so that the handler sees the
    // new value.
    auto choose = [](QComboBox *popup, int row) {
        popup->setCurrentIndex(row);
        Q_EMIT popup->activated(row);
    };
    choose(d->PopupMenu3(), 2);
    choose(d->PopupMenu5(), 3);
    EXPECT_EQ(d->PopupMenu3()->currentIndex(), 0);
    EXPECT_EQ(d->PopupMenu5()->currentIndex(), 3);
    choose(d->PopupMenu3(), 4);
    EXPECT_EQ(d->PopupMenu5()->currentIndex(), 0);
    // Choosing the blank entry is not an assignment, so it must leave column 4 standing in the
    // other pop-up.
    choose(d->PopupMenu5(), 0);
    EXPECT_EQ(d->PopupMenu3()->currentIndex(), 4);
    // Other pop-ups may share a column.
    choose(d->PopupMenu2(), 4);
    EXPECT_EQ(d->PopupMenu3()->currentIndex(), 4);
    d->close();
}

TEST_F(ParseColumnTest, WideFilesAreAnnouncedAndCut)
{
    QStringList fields;
    for (int i = 1; i <= 70; ++i)
        fields << QString::number(i);
    // Queued before dialogFor, because the message appears while the text is being loaded and not
    // when the dialog is shown.
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "Your text file has > 60 columns of data. You will only be able to import data from the "
        "first 60 columns.")});
    ParseTextFileWindow *d = dialogFor(fields.join(u'\t'));
    // 61 is the row number column plus the 60 fields kept out of 70. The pop-up has the same count
    // for another reason: a blank entry plus 60 columns.
    EXPECT_EQ(d->previewModel()->columnCount(), 61);
    EXPECT_EQ(d->PopupMenu16()->count(), 61);
    EXPECT_EQ(d->ComboBox1()->itemText(60), QStringLiteral("60"));
    d->close();
}

// Three things must hold together: the import goes into the dialog's own window, lengths are
// converted from the file's unit to the section's, and existing samples and the displayed interval
// still refer to the same beds afterwards.
TEST_F(ParseColumnTest, OkayActsOnItsOwnWindowInItsUnitAndKeepsSamplesInPlace)
{
    // A section in feet with two intervals, a sample in the upper one, and
    // the upper one on show.
    model::Section &s = w->section;
    s.units = QStringLiteral("ft");
    // Each interval is 10 ft thick, so the sample at 15 ft lies halfway up the second one.
    // Interval numbers in samples and in intervalToDisplay count from 1, unlike indices into the
    // intervals.
    for (const char *name : {"O1", "O2"}) {
        model::interval iv;
        iv.thickness = 10;
        iv.notes = QString::fromLatin1(name);
        s.intervals.push_back(iv);
    }
    model::Sample sample;
    sample.ID = QStringLiteral("S1");
    sample.Interval_num = 2;
    sample.DistAboveBase = 15;
    s.samples.push_back(sample);
    w->intervalToDisplay = 2;
    // The section was changed directly, so the lists are filled by hand to give the window the
    // state it would have in use.
    w->FillIntervalsListBox();
    w->FillSamplesListBox();

    ParseTextFileWindow *d = dialogFor(QStringLiteral("Unit\tThick\nA\t1\nB\t2\n"));
    EXPECT_EQ(d->PopupMenu17()->currentText(), QStringLiteral("ft")); // the section's unit

    // Another window comes to the front; the dialog still imports into its own.
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    // Without a different window in front, the rest of the test could not tell the dialog's own
    // window from the front one.
    ASSERT_NE(frontWindow(), w);

    d->PopupMenu3()->setCurrentIndex(2);
    d->ComboBox1()->setEditText(QStringLiteral("1"));
    d->PopupMenu17()->setCurrentIndex(0); // the file is in metres
    d->PushButton1()->click();
    processEvents();

    EXPECT_EQ(frontWindow()->nIntervals(), 0);
    EXPECT_EQ(s.units, QStringLiteral("ft"));
    EXPECT_EQ(notesOf(s), (QStringList{"B", "A", "O1", "O2"}));
    // Takes the factor from the model instead of a typed constant, so that the comparisons below
    // do not fail over differently rounded digits.
    const double feet = model::unitFactor(QStringLiteral("m"), QStringLiteral("ft"));
    EXPECT_DOUBLE_EQ(s.intervals[0].thickness, 2 * feet);
    // Two beds went in underneath, so interval 2 became 4. They are 1 m and 2 m thick, which
    // raises the sample's distance above the base by 3 m, expressed in feet.
    EXPECT_EQ(s.samples[0].Interval_num, 4);
    EXPECT_DOUBLE_EQ(s.samples[0].DistAboveBase, 15 + 3 * feet);
    EXPECT_EQ(w->intervalToDisplay, 4); // still O2
    EXPECT_EQ(w->ListboxSamples()->model()->index(0, 2).data().toString(), QStringLiteral("4"));
}

// Elevation and Time assigned in the dialog reach the saved rows, and a
// cell that holds neither is named.
TEST_F(ParseColumnTest, ElevationAndTimeColumnsReachTheSavedRows)
{
    const QString path = writeFile("times.csv",
                                   "Lith,Thick,Elev,Time\n"
                                   "shale,2,1602.5,14:30:05\n"
                                   "Sandstone,1,#VALUE!,2948\n");
    EXPECT_TRUE(parseColumn(path, [this](ParseTextFileWindow *d) {
        d->PopupMenu2()->setCurrentIndex(1);
        d->PopupMenu3()->setCurrentIndex(2);
        d->PopupMenu8()->setCurrentIndex(3);  // Elevation
        d->PopupMenu13()->setCurrentIndex(4); // Time
        // A bad cell in these columns only empties that value and the row is still imported,
        // whereas a row without a thickness number is left out altogether.
        prompts().script.push_back(ExpectMessage{QStringLiteral(
            "These cells hold no number and were read as empty: Elevation \"#VALUE!\" (row 3).\n"
            "These cells hold no time of day and were read as empty: Time \"2948\" (row 3).")});
        d->PushButton1()->click();
    }));
    ASSERT_EQ(w->section.nIntervals(), 2);

    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    // The values are checked in a saved file, so the test covers the whole way from the dialog's
    // choices to the written row.
    prompts().script.push_back(testsupport::ExpectSaveFile{saved, {}});
    ASSERT_TRUE(w->FileSave_Action());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The file ran from the top down: the shale is interval 2.
    const QStringList shale = lines.filter(QRegularExpression(QStringLiteral("^2\\t")));
    // Exactly one line may begin with "2" and a TAB; otherwise the field positions below could
    // refer to some other row.
    ASSERT_EQ(shale.size(), 1);
    const QStringList fields = shale[0].split(u'\t');
    // Stops the test before index 16 is read from a row that is too short.
    ASSERT_GT(fields.size(), 16);
    EXPECT_EQ(fields[11], QStringLiteral("1602.5"));   // Elevation
    EXPECT_EQ(fields[16], QStringLiteral("14:30:05")); // Time
}

// A block goes in as a whole or not at all: one thickness that overflows also holds back the good
// row before it.
TEST_F(ParseColumnTest, ABlockTheSectionCannotHoldIsRefusedAndTheDialogStays)
{
    // One 1e307 m bed into a section kept in cm: no number of centimetres.
    model::Section &s = w->section;
    // In centimetres 1e307 m would be 1e309, beyond the largest double of about 1.8e308. In metres
    // the same number would still fit.
    s.units = QStringLiteral("cm");
    model::interval iv;
    iv.thickness = 50;
    s.intervals.push_back(iv);
    // A copy, because s refers to the live section and changes with the import.
    const model::Section before = s;

    const QString path = writeFile("huge.csv", "Lith,Thick\nshale,2\nsand,1e307\n");
    EXPECT_TRUE(parseColumn(path, [this](ParseTextFileWindow *d) {
        d->PopupMenu2()->setCurrentIndex(1);
        d->PopupMenu3()->setCurrentIndex(2);
        d->PopupMenu17()->setCurrentIndex(0); // m
        prompts().script.push_back(ExpectMessage{QStringLiteral(
            "Row 3: the thickness \"1e307\" is too large for the section. Nothing was imported.")});
        d->PushButton1()->click();
        EXPECT_TRUE(d->isVisible()); // so that the row can be cleared
        // Still only the old bed: the valid 2 m row was not added before row 3 was refused.
        EXPECT_EQ(w->section.nIntervals(), 1);
        // Model row 2 is the row shown as 3. Once it is unticked, its thickness no longer stands
        // in the way of the import.
        d->previewModel()->setChecked(2, false);
        d->PushButton1()->click();
    }));
    ASSERT_EQ(s.nIntervals(), 2);
    EXPECT_EQ(s.units, QStringLiteral("cm"));
    EXPECT_DOUBLE_EQ(s.intervals[0].thickness, 200); // the 2 m bed, under the old one
    // Compared exactly, because the old bed must not be converted or recalculated when new ones
    // are put under it.
    EXPECT_EQ(s.intervals[1].thickness, before.intervals[0].thickness);
}

// The reader adds all lines of a file or none. A refused file must also leave the lithology types
// and the window title as they were.
TEST_F(ParseColumnTest, UnitFileGoesUnderTheSectionOrChangesNothing)
{
    const QString explanation = QStringLiteral(
        "Right now, this reads a file with just two columns separated by tabs: the first column has "
        "the name of the unit and the second has the thickness of the unit. The section order is top "
        "to bottom.\n\nIf you don't have a file in teh appropriate format, press the Cancel button in "
        "the file open dialog.");
    const QString badFormat = QStringLiteral("This file is not of the appropriate format");

    prompts().script.push_back(ExpectMessage{explanation});
    prompts().script.push_back(ExpectOpenFile{QString()});
    // This is the window's own two-column reader, not the fixture's helper of the same name, which
    // goes through the dialog. With no file chosen it ends without a further message.
    w->parseColumn();

    // A bad last line: nothing is added, not even the lines before it.
    const QString title = w->windowTitle();
    prompts().script.push_back(ExpectMessage{explanation});
    prompts().script.push_back(ExpectOpenFile{writeFile("bad.txt", "Shale\t2\nSandstone 3\n")});
    prompts().script.push_back(ExpectMessage{badFormat});
    w->parseColumn();
    // "Sandstone 3" has a blank where the TAB should be. The correct Shale line before it must not
    // have been added either.
    EXPECT_EQ(w->nIntervals(), 0);
    EXPECT_EQ(w->nLithologyTypes(), 5);
    EXPECT_EQ(w->windowTitle(), title);

    prompts().script.push_back(ExpectMessage{explanation});
    prompts().script.push_back(ExpectOpenFile{writeFile("units.txt", "Grey shale\t2\nRed sandstone\t3\n")});
    w->parseColumn();
    // The file lists units from top to bottom, so its last line becomes interval 0 at the base.
    EXPECT_EQ(notesOf(w->section), (QStringList{"Red sandstone", "Grey shale"}));
    EXPECT_EQ(w->section.intervals[0].GS_base, -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("units.txt"));
    EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 2);
}

// A cell of a megabyte shows only what a column can, and comes in whole.
// A double quote typed as a ditto mark joins lines: the import says which.
TEST_F(ParseColumnTest, ALongCellShowsCutAndJoinedLinesAreNamed)
{
    // 1 << 20 is 1,048,576 characters, far above the 2,000 that the grid may show for one cell.
    const QByteArray note(1 << 20, 'x');
    const QString path = writeFile("long.txt",
                                   "Lith\tThick\tNotes\n"
                                   "sand\t2\t"
                                       + note
                                       + "\n"
                                         "\"\t1.5\t\n"
                                         "shale\t3\t\n"
                                         "\"\t2\t\n"
                                         "clay\t4\t\n");
    const bool handled = parseColumn(path, [this](ParseTextFileWindow *d) {
        const columnsui::PreviewModel *grid = d->previewModel();
        ASSERT_EQ(grid->rowCount(), 4);
        const QString shown = grid->data(grid->index(1, 3)).toString();
        EXPECT_LE(shown.size(), 2000);
        // U+2026, the ellipsis, marks a text that was cut for display.
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        EXPECT_EQ(grid->data(grid->index(1, 2)).toString(), QStringLiteral("2"));
        d->PopupMenu3()->setCurrentIndex(2);
        d->ComboBox1()->setEditText(QStringLiteral("3"));
        prompts().script.push_back(ExpectMessage{QStringLiteral(
            "1 row was read from several lines of the file, because a cell that begins with a double quote "
            "runs to the next double quote: lines 3 to 5.")});
        d->PushButton1()->click();
    });
    EXPECT_TRUE(handled);
    ASSERT_EQ(w->nIntervals(), 3);
    // Interval 2 is the topmost of the three and so comes from the first data row. Its full length
    // shows that the import reads the file's text and not the shortened display text.
    EXPECT_EQ(w->section.intervals[2].notes.size(), note.size()) << "the note comes in whole";
}

// Each undecodable byte becomes one U+FFFD and leaves its neighbours alone, even where such bytes
// are in the majority. The byte literals are split before "cif" because "c" is a hex digit and
// would otherwise be read as part of the escape.
TEST_F(ParseColumnTest, BytesThatAreNoUtf8KeepTheRestUtf8AndAreNamed)
{
    // "Grès" and "récif à 45°" in UTF-8, one "é" of Windows-1252 (0xE9) on
    // line 3 and eight more such bytes on line 5: more of them than
    // characters of UTF-8.
    const QString path = writeFile("mixed.txt",
                                   "Lith\tThick\n"
                                   "Gr\xC3\xA8s\t2\n"
                                   "r\xE9"
                                   "cif\t1.5\n"
                                   "r\xC3\xA9"
                                   "cif \xC3\xA0 45\xC2\xB0\t3\n"
                                   "\xE9t\xE9 \xE0 l'\xEEle \x96\x93\x94\x80\t1\n");
    const bool handled = parseColumn(path, [this](ParseTextFileWindow *d) {
        d->PopupMenu2()->setCurrentIndex(1);
        d->PopupMenu3()->setCurrentIndex(2);
        prompts().script.push_back(ExpectMessage{
            QStringLiteral("Lines 3 and 5 hold bytes that could not be read as text, shown as \"\uFFFD\".")});
        d->PushButton1()->click();
    });
    EXPECT_TRUE(handled);
    QStringList lithologies;
    // The intervals store only a type index, so the names are looked up to see what text the
    // import made of each lithology cell.
    for (const model::interval &iv : w->section.intervals)
        lithologies << model::typeName(w->section.lithType, iv.type);
    for (const QString &name : {QStringLiteral("Gr\u00E8s"), QStringLiteral("r\u00E9cif \u00E0 45\u00B0"),
                                QStringLiteral("r\uFFFDcif"),
                                QStringLiteral("\uFFFDt\uFFFD \uFFFD l'\uFFFDle \uFFFD\uFFFD\uFFFD\uFFFD")})
        EXPECT_TRUE(lithologies.contains(name))
            << name.toStdString() << " in " << lithologies.join(u'|').toStdString();
}
