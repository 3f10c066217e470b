// A geologist's sessions from start to end, through the real application:
// menus, shortcuts, the pages' fields and buttons, the dialogs answered as a
// user would. Each scenario crosses the readers, the editing, the writers and
// the window list the way a day at the desk does.

#include "app/doc_window_and_menu.h"
#include "io/type_tables/ui/isolated_config.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/find_window.h"
#include "shell/main_menu_bar.h"
#include "shell/shell_support.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// Failures name the texts, not their bytes.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;
using testsupport::ExpectSaveFile;
using testsupport::fixturePath;
using toolkit::ConfirmAnswer;

namespace {

const QString kAppendOrReplace = QStringLiteral(
    "You have already entered some data. Do you want to append the new data or replace the old "
    "data?");

std::vector<QStringList> rowsOf(QTableView *list)
{
    std::vector<QStringList> rows;
    const sectionlists::RecordListModel *m = sectionlists::recordListModel(list);
    for (int r = 0; r < m->rowCount(); ++r)
        rows.push_back(m->rowCells(r));
    return rows;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces a field's text as the user does: select all, then type.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Picks a pop-up row by typing its first letters, as on a closed pop-up.
void chooseByTyping(QComboBox *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, text);
}

void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

// Clicks a tab of the section window's pages.
void clickTab(Window1 *w, int page)
{
    QTabBar *bar = w->TabPanel1()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(w->TabPanel1()->value(), page);
}

// The window as the user sees it, painted off screen.
QImage grabbed(QWidget *w)
{
    w->repaint();
    return w->grab().toImage();
}

// Dark pixels of the painted column that differ from its empty corner:
// something was drawn.
int inkedPixels(Window1 *w)
{
    const QImage img = w->Canvas1()->grab().toImage();
    int inked = 0;
    const QRgb corner = img.pixel(img.width() - 2, img.height() - 2);
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (img.pixel(x, y) != corner && qGray(img.pixel(x, y)) < 200)
                ++inked;
    return inked;
}

class FieldScenarioTest : public AppFixture {
protected:
    IsolatedConfig config; // the preferences file of this test alone
    QTemporaryDir dir;

    Window1 *newWindow()
    {
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileNew")));
        processEvents();
        Window1 *w = frontWindow();
        shelltest::activate(w);
        return w;
    }
    bool openInto(Window1 *w, const QString &path, std::optional<ConfirmAnswer> answer = std::nullopt)
    {
        shelltest::activate(w);
        prompts().script.push_back(ExpectOpenFile{path});
        if (answer)
            prompts().script.push_back(ExpectConfirm{kAppendOrReplace, *answer});
        return mainMenuBar().dispatch(QStringLiteral("FileOpen"));
    }
    bool saveFrom(Window1 *w, const QString &path)
    {
        shelltest::activate(w);
        prompts().script.push_back(ExpectSaveFile{path, QStringLiteral("Export to Brevan Mobile.txt")});
        return mainMenuBar().dispatch(QStringLiteral("FileSave"));
    }
};

} // namespace

// Open a field file, add an interval at the top and a sample by its height
// above the section base, save, and open the saved file in a new window.
TEST_F(FieldScenarioTest, OpenEditSaveAndReopenInANewWindow)
{
    Window1 *w = frontWindow();
    shelltest::activate(w);
    ASSERT_TRUE(openInto(w, fixturePath(QStringLiteral("section_v3.txt"))));
    ASSERT_EQ(w->nIntervals(), 3); // tops 2.5, 4 and 7
    ASSERT_EQ(w->nSamples(), 3);

    // Section > Add Interval to Top, the page filled in by hand.
    ASSERT_EQ(mainMenuBar().item(QStringLiteral("ModifyAddInterval"))->text(), QStringLiteral("Add Interval to Top"));
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    ASSERT_EQ(w->TabPanel1()->value(), 1);
    ASSERT_EQ(w->PushButtonUpDateInt()->text(), QStringLiteral("Add Interval"));
    typeInto(w->TextFieldThick(), QStringLiteral("2"));
    // A look at the lists in between leaves the entry as it was.
    clickTab(w, 0);
    clickTab(w, 1);
    EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("2"));
    typeInto(w->TextFieldName(), QStringLiteral("Morrison"));
    chooseByTyping(w->PopupMenuLith(), QStringLiteral("Mys"));
    ASSERT_EQ(w->PopupMenuLith()->currentText(), QStringLiteral("Mystery Rock"));
    // The section has sonic velocities: the page asks for this one too.
    ASSERT_TRUE(w->section.hasVelocity);
    ASSERT_TRUE(w->TextFieldVelocity()->isVisible());
    typeInto(w->TextFieldVelocity(), QStringLiteral("2400"));
    w->TextArea1()->setFocus();
    QTest::keyClicks(w->TextArea1(), QStringLiteral("green mudstone with roots"));
    click(w->PushButtonUpDateInt());
    ASSERT_EQ(w->nIntervals(), 4);
    EXPECT_EQ(w->intervalToDisplay, 4);
    EXPECT_EQ(w->PushButtonUpDateInt()->text(), QStringLiteral("Update Interval"));
    const model::interval &top = w->section.intervalAt(4);
    EXPECT_EQ(top.thickness, 2.0);
    EXPECT_EQ(top.name, QStringLiteral("Morrison"));
    EXPECT_EQ(top.notes, QStringLiteral("green mudstone with roots"));
    EXPECT_EQ(top.velocity, 2400.0);
    ASSERT_TRUE(top.type >= 0 && top.type < w->nLithologyTypes());
    EXPECT_EQ(w->section.lithType[size_t(top.type)].name, QStringLiteral("Mystery Rock"));

    // Section > Add Sample: the height above the section base is typed where
    // the command puts the cursor, 5.5 lies in interval 3 (4 to 7).
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddSample")));
    ASSERT_EQ(w->TabPanel1()->value(), 2);
    QLineEdit *sectionHeight = w->TextFieldDistFromSectionBase();
    ASSERT_EQ(QApplication::focusWidget(), sectionHeight);
    EXPECT_EQ(sectionHeight->text(), QStringLiteral("7")) << "the base of the selected interval";
    typeInto(w->TextFieldSampID(), QStringLiteral("S4"));
    w->ComboBoxSampleTypes()->setFocus();
    QTest::keyClicks(w->ComboBoxSampleTypes(), QStringLiteral("Charcoal"));
    // Return in the height field adds the sample without leaving the field.
    typeInto(sectionHeight, QStringLiteral("5.5"));
    QTest::keyClick(sectionHeight, Qt::Key_Return);
    processEvents();
    ASSERT_EQ(w->nSamples(), 4);
    const model::Sample &added = w->section.sampleAt(4);
    EXPECT_EQ(added.ID, QStringLiteral("S4"));
    EXPECT_EQ(added.DistAboveBase, 5.5);
    EXPECT_EQ(added.Interval_num, 3) << "the sample lies where its height puts it";
    EXPECT_DOUBLE_EQ(added.distWithinInverval, 1.5);
    EXPECT_EQ(added.Type, QStringLiteral("Charcoal"));
    EXPECT_TRUE(w->section.intervalAt(3).Samples.contains(QStringLiteral("S4")));
    EXPECT_FALSE(w->section.intervalAt(4).Samples.contains(QStringLiteral("S4")));

    // The data page, the list rows and the column as they stand now.
    w->TabPanel1()->setValue(0);
    processEvents();
    grabbed(w).save(QDir::temp().filePath(QStringLiteral("e2e_scenario1_edited.png")));
    const std::vector<QStringList> intervalRows = rowsOf(w->ListboxIntervals());
    const std::vector<QStringList> sampleRows = rowsOf(w->ListboxSamples());
    ASSERT_EQ(intervalRows.size(), 4u);
    EXPECT_EQ(intervalRows.back(), (QStringList{"4", "2.0", "9.0", "Mystery Rock"}));
    EXPECT_EQ(sampleRows.back(), (QStringList{"4", "S4", "3", "5.5", "Charcoal"}));

    // File > Save Data, File > New, File > Open of the saved file.
    const QString saved = dir.filePath(QStringLiteral("cliff path day 2.txt"));
    ASSERT_TRUE(saveFrom(w, saved));
    Window1 *again = newWindow();
    ASSERT_NE(again, w);
    EXPECT_EQ(again->nIntervals(), 0);
    ASSERT_TRUE(openInto(again, saved));
    EXPECT_EQ(again->windowTitle(), QStringLiteral("cliff path day 2.txt"));
    EXPECT_EQ(shelltest::windowEntries(),
              (QStringList{"section_v3.txt", "*cliff path day 2.txt"}));

    // Everything the file carries comes back, as the lists show it and as
    // the file is written again.
    EXPECT_EQ(rowsOf(again->ListboxIntervals()), intervalRows);
    EXPECT_EQ(rowsOf(again->ListboxSamples()), sampleRows);
    for (qint64 n = 1; n <= 4; ++n) {
        const model::interval &a = w->section.intervalAt(n);
        const model::interval &b = again->section.intervalAt(n);
        EXPECT_EQ(a.notes, b.notes) << n;
        EXPECT_EQ(a.name, b.name) << n;
        EXPECT_EQ(a.Samples, b.Samples) << n;
        EXPECT_EQ(a.baseBoundary, b.baseBoundary) << n;
        EXPECT_EQ(w->section.lithType[size_t(a.type)].name, again->section.lithType[size_t(b.type)].name) << n;
    }
    for (qint64 n = 1; n <= 4; ++n) {
        const model::Sample &a = w->section.sampleAt(n);
        const model::Sample &b = again->section.sampleAt(n);
        EXPECT_EQ(a.ID, b.ID);
        EXPECT_EQ(a.Interval_num, b.Interval_num) << n;
        EXPECT_DOUBLE_EQ(a.DistAboveBase, b.DistAboveBase) << n;
        EXPECT_DOUBLE_EQ(a.distWithinInverval, b.distWithinInverval) << n;
        EXPECT_EQ(a.description, b.description) << n;
    }
    const QString resaved = dir.filePath(QStringLiteral("resaved.txt"));
    ASSERT_TRUE(saveFrom(again, resaved));
    EXPECT_EQ(fileBytes(resaved), fileBytes(saved));

    // Both windows paint their column without a fault.
    again->TabPanel1()->setValue(0);
    const QImage picture = grabbed(again);
    picture.save(QDir::temp().filePath(QStringLiteral("e2e_scenario1_reopened.png")));
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(inkedPixels(again), 100);
    EXPECT_GT(inkedPixels(w), 100);
}

namespace {

// A day's log in feet, in the newest table layout: a limestone with an
// ammonite bed and its sample, under a shale.
QByteArray feetTable()
{
    const QStringList header = {
        "Interval", "Lithology", "Thickness(ft)", "Cumm Thick. (ft)", "Strike", "Dip", "Long. Base",
        "Lat. Base", "Long. Top", "Lat. Top", "Horiz ± m", "Elevation", "Elev ± m", "Year", "Month", "Day",
        "Time", "Sample(s)", "Notes", "Method", "Color", "Width", "Basal boundary", "Grain Size Top",
        "Grain Size Base", "Formation", "FM Color", "FM Width", "Sonic Velocity"};
    const QStringList limestone = {
        "1", "Limestone", "10", "10", "_", "_", "_", "_", "_", "_", "3.0", "100.0", "2.0", "2020", "07", "14",
        "08:00:00", "F1", "ammonite bed|oolitic", "Tape", "000000255", "50", "Sharp", "_", "_", "Mancos",
        "010020030", "40", "3000"};
    const QStringList shale = {
        "2", "Shale", "5", "15", "_", "_", "_", "_", "_", "_", "3.0", "100.0", "2.0", "2020", "07", "14",
        "08:30:00", "_", "_", "Tape", "128128128", "50", "_", "_", "_", "Mancos", "010020030", "40", "3000"};
    const QStringList sampleHeader = {
        "Sample ID", "Int. #", "Ht. Above Int. Base", "Ht. above Section Base", "Longitude", "Latitude",
        "Horiz ± m", "Elevation", "Elev ± m", "Year", "Month", "Day", "Time", "Type", "Description"};
    const QStringList fossil = {"F1", "1", "4", "4", "_", "_", "1", "100", "1", "2020", "07", "14", "08:10:00",
                                "Fossil", "Ammonite fragment"};
    QString text;
    for (const QStringList &line : {header, limestone, shale, QStringList(), sampleHeader, fossil})
        text += line.join(u'\t') + u'\n';
    return text.toUtf8();
}

// Clicks a row of a list as the user does.
void clickRow(QTableView *list, int row)
{
    const QRect cell = list->visualRect(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// Append a table in feet onto a section in metres, delete an interval that
// holds samples, search the notes, save and read the file back.
TEST_F(FieldScenarioTest, AppendInFeetDeleteFindSaveAndReopen)
{
    Window1 *w = frontWindow();
    shelltest::activate(w);
    ASSERT_TRUE(openInto(w, fixturePath(QStringLiteral("section_v3.txt"))));
    const QString feet = dir.filePath(QStringLiteral("ammonite day.txt"));
    {
        QFile f(feet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(feetTable());
    }
    ASSERT_TRUE(openInto(w, feet, ConfirmAnswer::Action));
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
    ASSERT_EQ(w->nIntervals(), 5);
    ASSERT_EQ(w->nSamples(), 4);
    EXPECT_DOUBLE_EQ(w->section.intervalAt(4).thickness, 3.048);
    EXPECT_DOUBLE_EQ(w->section.intervalAt(5).thickness, 1.524);
    EXPECT_DOUBLE_EQ(w->section.intervalAt(4).velocity, 914.4);
    const model::Sample &f1 = w->section.sampleAt(4);
    EXPECT_EQ(f1.Interval_num, 4);
    EXPECT_DOUBLE_EQ(f1.distWithinInverval, 1.2192);
    EXPECT_DOUBLE_EQ(f1.DistAboveBase, 7 + 1.2192);
    EXPECT_EQ(rowsOf(w->ListboxIntervals()).back(), (QStringList{"5", "1.5", "11.6", "Shale"}));

    // Interval 1 holds S1 and S2: deleting it takes them along, and what lay
    // above moves down by its 2.5 m.
    clickRow(w->ListboxIntervals(), 0);
    ASSERT_EQ(w->intervalToDisplay, 1);
    prompts().script.push_back(ExpectConfirm{
        QStringLiteral("Are you sure that you want to delete Interval 1 (Sandstone, 2.5 m thick)?"),
        ConfirmAnswer::Action});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
    ASSERT_EQ(w->nIntervals(), 4);
    ASSERT_EQ(w->nSamples(), 2);
    EXPECT_EQ(w->section.sampleAt(1).ID, QStringLiteral("S3"));
    EXPECT_EQ(w->section.sampleAt(1).Interval_num, 2);
    EXPECT_DOUBLE_EQ(w->section.sampleAt(1).DistAboveBase, 2.5);
    EXPECT_EQ(w->section.sampleAt(2).Interval_num, 3);
    EXPECT_DOUBLE_EQ(w->section.sampleAt(2).DistAboveBase, 4.5 + 1.2192);
    EXPECT_EQ(rowsOf(w->ListboxSamples()),
              (std::vector<QStringList>{{"1", "S3", "2", "2.5", ""}, {"2", "F1", "3", "5.7", "Fossil"}}));

    // Find in Notes "ammonite": the limestone's notes, then the sample.
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    FindWindow *find = FindWindow::existing();
    ASSERT_NE(find, nullptr);
    QTest::keyClicks(find->TextField1(), QStringLiteral("ammonite"));
    click(find->PushButton1());
    processEvents();
    shelltest::activate(w);
    EXPECT_EQ(w->intervalToDisplay, 3);
    EXPECT_EQ(w->TabPanel1()->value(), 1);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 3 details"));
    EXPECT_EQ(w->TextArea1()->toPlainText(), QStringLiteral("ammonite bed\noolitic"));
    EXPECT_EQ(w->PopupMenuLith()->currentText(), QStringLiteral("Limestone"));
    QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier); // Find Again
    EXPECT_EQ(w->sampleToDisplay, 2);
    EXPECT_EQ(w->TabPanel1()->value(), 2);
    EXPECT_EQ(w->TextFieldSampID()->text(), QStringLiteral("F1"));
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "No more instances of the text were found in either the intervals or the samples notes field")});
    QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);

    // The fragment was found lower down: its section height retyped and
    // Return pressed moves it on the page first, with the notice; the next
    // Return stores it there.
    QLineEdit *sectionHeight = w->TextFieldDistFromSectionBase();
    typeInto(sectionHeight, QStringLiteral("3"));
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "The interval number and distance from the base of the interval have been adjusted to your newly "
        "entered distance from base of section.\n\nIf you did not intend to make this change then click the "
        "Restore Button.")});
    QTest::keyClick(sectionHeight, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 2);
    EXPECT_EQ(w->TextFieldDistFromIntBase()->text(), QStringLiteral("1.5"));
    QTest::keyClick(sectionHeight, Qt::Key_Return);
    EXPECT_EQ(w->section.sampleAt(2).Interval_num, 2);
    EXPECT_DOUBLE_EQ(w->section.sampleAt(2).DistAboveBase, 3.0);
    EXPECT_DOUBLE_EQ(w->section.sampleAt(2).distWithinInverval, 1.5);
    EXPECT_EQ(w->section.intervalAt(2).Samples, (QStringList{"S3", "F1"}));
    EXPECT_TRUE(w->section.intervalAt(3).Samples.isEmpty());

    // Save, then read the file back over the section.
    const QString saved = dir.filePath(QStringLiteral("cliff and ammonites.txt"));
    ASSERT_TRUE(saveFrom(w, saved));
    const std::vector<QStringList> intervalRows = rowsOf(w->ListboxIntervals());
    const std::vector<QStringList> sampleRows = rowsOf(w->ListboxSamples());
    const model::Section before = w->section;
    ASSERT_TRUE(openInto(w, saved, ConfirmAnswer::Alternate));
    EXPECT_EQ(rowsOf(w->ListboxIntervals()), intervalRows);
    EXPECT_EQ(rowsOf(w->ListboxSamples()), sampleRows);
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
    ASSERT_EQ(w->nIntervals(), 4);
    for (qint64 n = 1; n <= 4; ++n) {
        EXPECT_NEAR(w->section.intervalAt(n).thickness, before.intervalAt(n).thickness, 1e-9) << n;
        EXPECT_NEAR(w->section.intervalAt(n).velocity, before.intervalAt(n).velocity, 1e-6) << n;
        EXPECT_EQ(w->section.intervalAt(n).notes, before.intervalAt(n).notes) << n;
        EXPECT_EQ(w->section.intervalAt(n).Samples, before.intervalAt(n).Samples) << n;
    }
    ASSERT_EQ(w->nSamples(), 2);
    EXPECT_EQ(w->section.sampleAt(2).description, QStringLiteral("Ammonite fragment"));
    EXPECT_EQ(w->section.sampleAt(2).Interval_num, 2);
    EXPECT_EQ(w->section.sampleAt(2).DistAboveBase, 3.0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("cliff and ammonites.txt"));
    EXPECT_GT(inkedPixels(w), 100);
}

namespace {

QStringList comboRows(QComboBox *box)
{
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    return rows;
}

QStringList typeNames(const std::vector<model::Lithology> &types)
{
    QStringList names;
    for (const model::Lithology &t : types)
        names << t.name;
    return names;
}

} // namespace

// Save Defaults after changing the drawing and typing a new contact; a new
// window starts from them. Then the lithology types go from one window to
// another through Export and Import.
TEST_F(FieldScenarioTest, DefaultsCarryToNewWindowsAndTypesTravelBetweenWindows)
{
    Window1 *w = frontWindow();
    shelltest::activate(w);
    ASSERT_TRUE(openInto(w, fixturePath(QStringLiteral("section_v3.txt"))));
    // The drawing switches belong to the inspector palette, which this build
    // lacks: they are set on the section as the palette would set them.
    w->section.raggedEdge = false;
    w->section.plotSchematic = true;
    w->section.roughness = 9;

    // A contact typed on the interval page joins the section's list.
    clickRow(w->ListboxIntervals(), 1);
    w->TabPanel1()->setValue(1);
    QComboBox *contact = w->ComboBoxBasalContact();
    contact->setFocus();
    contact->lineEdit()->selectAll();
    QTest::keyClicks(contact, QStringLiteral("Bioturbated"));
    click(w->PushButtonUpDateInt());
    ASSERT_TRUE(w->section.baseBoundaryTypes.contains(QStringLiteral("Bioturbated")));
    EXPECT_EQ(w->section.baseBoundaryTypes.at(w->section.intervalAt(2).baseBoundary), QStringLiteral("Bioturbated"));

    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileSaveDefaults")));
    Window1 *fresh = newWindow();
    EXPECT_FALSE(fresh->section.raggedEdge);
    EXPECT_TRUE(fresh->section.plotSchematic);
    EXPECT_EQ(fresh->section.roughness, 9.0);
    EXPECT_EQ(typeNames(fresh->section.lithType), typeNames(w->section.lithType));
    EXPECT_EQ(fresh->section.baseBoundaryTypes, w->section.baseBoundaryTypes);
    EXPECT_EQ(fresh->section.SampleTypes, w->section.SampleTypes);
    EXPECT_TRUE(comboRows(fresh->ComboBoxBasalContact()).contains(QStringLiteral("Bioturbated")));
    // Its first interval is drawn from the saved lithologies.
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    EXPECT_EQ(comboRows(fresh->PopupMenuLith()), typeNames(w->section.lithType));
    typeInto(fresh->TextFieldThick(), QStringLiteral("4"));
    QTest::keyClick(fresh->TextFieldThick(), Qt::Key_Return);
    ASSERT_EQ(fresh->nIntervals(), 1);
    EXPECT_GT(inkedPixels(fresh), 100);

    // Export Lithology Types from the first window...
    shelltest::activate(w);
    const QString types = dir.filePath(QStringLiteral("cliff lithologies.txt"));
    prompts().script.push_back(ExpectSaveFile{types, QStringLiteral("Lithology Types.txt")});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileExportLithologyTypes")));

    // ...and Import into a window that holds a section in feet of its own:
    // its intervals keep their places in the table and take the new names.
    Window1 *other = newWindow();
    ASSERT_TRUE(openInto(other, fixturePath(QStringLiteral("section_v1.txt"))));
    ASSERT_EQ(typeNames(other->section.lithType), (QStringList{"Limestone", "Shale"}));
    clickRow(other->ListboxIntervals(), 0);
    prompts().script.push_back(ExpectOpenFile{types});
    // Renaming the beds is asked first.
    prompts().script.push_back(
        ExpectConfirm{QStringLiteral("These lithology types change the lithology name of 2 intervals."),
                      toolkit::ConfirmAnswer::Action});
    // The type made on the page is narrower than a table holds: the import says so.
    prompts().script.push_back(ExpectMessage{
        QStringLiteral("The lithology types were imported, but 1 width lay outside 1 to 100 and was changed: "
                       "\"Mystery Rock\" from 0.5 to 1.")});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
    EXPECT_EQ(typeNames(other->section.lithType), typeNames(w->section.lithType));
    EXPECT_EQ(other->section.lithType[0].kolor, w->section.lithType[0].kolor);
    // The list, the page and the column show the new names alike.
    const std::vector<QStringList> rows = rowsOf(other->ListboxIntervals());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(3), QStringLiteral("Sandstone"));
    EXPECT_EQ(rows[1].at(3), QStringLiteral("Mystery Rock"));
    other->TabPanel1()->setValue(1);
    EXPECT_EQ(other->PopupMenuLith()->currentText(), QStringLiteral("Sandstone"));
    EXPECT_GT(inkedPixels(other), 100);
}

// A session at the keyboard: shortcuts for the commands, Ctrl+A meaning
// "select all" in a text and "add an interval" elsewhere, two windows
// switched through the Windows menu, and windows closed.
TEST_F(FieldScenarioTest, KeyboardSessionOverTwoWindows)
{
    Window1 *w = frontWindow();
    shelltest::activate(w);
    prompts().script.push_back(ExpectOpenFile{fixturePath(QStringLiteral("section_v3.txt"))});
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(w->nIntervals(), 3);

    // Ctrl+A on the column: Add Interval to Top; Escape cancels it, and
    // Ctrl+A begins it again.
    w->Canvas1()->setFocus();
    QTest::keyClick(w->Canvas1(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(w->addingInterval);
    QTest::keyClick(w->TextFieldThick(), Qt::Key_Escape);
    EXPECT_FALSE(w->addingInterval);
    EXPECT_TRUE(w->PushButtonCancel()->isHidden());
    w->Canvas1()->setFocus();
    QTest::keyClick(w->Canvas1(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(w->addingInterval);
    ASSERT_EQ(w->TabPanel1()->value(), 1);
    // Ctrl+A in a field selects its text; the interval being entered stays.
    typeInto(w->TextFieldThick(), QStringLiteral("1.25"));
    QTest::keyClick(w->TextFieldThick(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(w->addingInterval);
    EXPECT_EQ(w->TextFieldThick()->selectedText(), QStringLiteral("1.25"));
    QTest::keyClicks(w->TextFieldThick(), QStringLiteral("0.75"));
    w->TextArea1()->setFocus();
    QTest::keyClicks(w->TextArea1(), QStringLiteral("coal"));
    QTest::keyClick(w->TextArea1(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->TextArea1()->textCursor().selectedText(), QStringLiteral("coal"));
    w->ComboBoxBasalContact()->setFocus();
    QTest::keyClicks(w->ComboBoxBasalContact(), QStringLiteral("Sharp"));
    QTest::keyClick(w->ComboBoxBasalContact(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->ComboBoxBasalContact()->lineEdit()->selectedText(), QStringLiteral("Sharp"));
    EXPECT_TRUE(w->addingInterval);
    EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("0.75"));
    // Return in a field of the page adds the interval.
    QTest::keyClick(w->TextFieldThick(), Qt::Key_Return);
    ASSERT_EQ(w->nIntervals(), 4);
    EXPECT_EQ(w->section.intervalAt(4).thickness, 0.75);
    EXPECT_EQ(w->section.intervalAt(4).notes, QStringLiteral("coal"));
    EXPECT_EQ(w->section.intervalAt(4).baseBoundary, 1);

    // Ctrl+S saves this section.
    const QString first = dir.filePath(QStringLiteral("first.txt"));
    prompts().script.push_back(ExpectSaveFile{first, QString()});
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(first));
    EXPECT_TRUE(fileBytes(first).contains("coal"));

    // Ctrl+N opens a second, empty window in front; Save is off there.
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
    processEvents();
    Window1 *second = frontWindow();
    ASSERT_NE(second, w);
    shelltest::activate(second);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(shelltest::windowEntries(), (QStringList{"section_v3.txt", "*Untitled 1"}));
    QTest::keyClick(second, Qt::Key_S, Qt::ControlModifier); // no dialog comes
    // Ctrl+A on its empty column begins its first interval, in that window
    // only; then the geologist opens the saved file there instead.
    second->Canvas1()->setFocus();
    QTest::keyClick(second->Canvas1(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(second->addingInterval);
    EXPECT_FALSE(w->addingInterval);
    typeInto(second->TextFieldThick(), QStringLiteral("2"));
    prompts().script.push_back(ExpectOpenFile{first});
    QTest::keyClick(second, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(second->nIntervals(), 4);
    EXPECT_EQ(w->nIntervals(), 4);
    // The read ended the add: the page offers no add any more.
    EXPECT_FALSE(second->addingInterval);
    EXPECT_EQ(second->PushButtonUpDateInt()->text(), QStringLiteral("Update Interval"));
    EXPECT_TRUE(second->PushButtonCancel()->isHidden());
    EXPECT_TRUE(second->TextFieldThick()->text().isEmpty());
    // With no interval on the page, Return updates nothing and says why.
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "No interval is selected, so there is nothing to update. Select the interval in the list or "
        "on the column, then press Update Interval again.")});
    QTest::keyClick(second->TextFieldThick(), Qt::Key_Return);
    EXPECT_EQ(second->nIntervals(), 4);

    // Windows menu: back to the first window; the commands follow it.
    DocWindowAndMenu1::entryOf(w)->trigger();
    shelltest::activate(w);
    EXPECT_EQ(frontWindow(), w);
    EXPECT_EQ(shelltest::windowEntries(), (QStringList{"*section_v3.txt", "first.txt"}));
    const QString again = dir.filePath(QStringLiteral("again.txt"));
    prompts().script.push_back(ExpectSaveFile{again, QString()});
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fileBytes(again), fileBytes(first));

    // Closing the first window leaves the second in front, with its entry
    // alone in the menu and its own commands.
    w->close();
    processEvents();
    shelltest::activate(second);
    EXPECT_EQ(frontWindow(), second);
    EXPECT_EQ(shelltest::windowEntries(), (QStringList{"*first.txt"}));
    const QString last = dir.filePath(QStringLiteral("last.txt"));
    prompts().script.push_back(ExpectSaveFile{last, QString()});
    QTest::keyClick(second, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(last));
    EXPECT_TRUE(fileBytes(last).contains("coal"));

    // With every window closed, File > New still opens one.
    second->close();
    processEvents();
    EXPECT_EQ(frontWindow(), nullptr);
    EXPECT_TRUE(shelltest::windowEntries().isEmpty());
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileNew")));
    processEvents();
    ASSERT_NE(frontWindow(), nullptr);
    EXPECT_EQ(frontWindow()->windowTitle(), QStringLiteral("Untitled 2"));
}
