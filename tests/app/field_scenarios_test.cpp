// A geologist's sessions from start to end, through the real application:
// menus, shortcuts, the pages' fields and buttons, the dialogs answered as a
// user would. Each scenario crosses the readers, the editing, the writers and
// the window list the way a day at the desk does.

#include "app/doc_window_and_menu.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "shell/shell_support.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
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
    const toolkit::ListboxModel *m = toolkit::listboxModel(list);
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

// The window as the user sees it, painted off screen.
QImage grabbed(QWidget *w)
{
    w->repaint();
    return w->grab().toImage();
}

// Pixels of the canvas part of a grab that are neither white nor the
// canvas's background: something was drawn.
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
    grabbed(w).save(QStringLiteral("/tmp/e2e_scenario1_edited.png"));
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
    picture.save(QStringLiteral("/tmp/e2e_scenario1_reopened.png"));
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(inkedPixels(again), 100);
    EXPECT_GT(inkedPixels(w), 100);
}
