// The inspector palette through its real window, bound to real section
// windows; prompts and the naming sheet answered by the test.

#include "inspector/inspector_palette.h"

#include "app/doc_window_and_menu.h"
#include "import/columns/ui/parse_text_file_window.h"
#include "inspector/colour_swatch.h"
#include "inspector/name_lith_type.h"
#include "model/table_budget.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "shell/shared_windows.h"
#include "support/ui_support.h"
#include "thickness/ui/calculate_thickness_window.h"
#include "toolkit/ui/tab_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using testsupport::answerDialog;
using testsupport::ExpectColor;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;
using toolkit::ConfirmAnswer;

namespace {

void activate(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w, 2000);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents(); // the palette looks for the front window once it has settled
}

model::Lithology typeNamed(const QString &name, double width = 50, model::Color colour = 0)
{
    model::Lithology l;
    l.name = name;
    l.width = width;
    l.kolor = colour;
    return l;
}

QStringList rowsOf(const QComboBox *box)
{
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    return rows;
}

// Chooses a row of a pop-up as the user does.
void choose(QComboBox *box, int row)
{
    box->setCurrentIndex(row);
    Q_EMIT box->activated(row);
}

class PaletteTest : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        activate(w);
    }

    // Windows > Inspector Palette, as the menu gives it.
    InspectorPalette *open()
    {
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("WindowsInspectorPalette")));
        processEvents();
        return InspectorPalette::existing();
    }

    // Lithology types A, B, C, D and one interval of each given type.
    void giveTypes(Window1 *target, std::initializer_list<qint64> intervalTypes)
    {
        target->section.lithType = {typeNamed("A", 10), typeNamed("B", 20), typeNamed("C", 30),
                                    typeNamed("D", 40)};
        target->section.filterIntervals.assign(4, true);
        target->section.intervals.clear();
        for (qint64 t : intervalTypes) {
            model::interval iv;
            iv.type = t;
            iv.thickness = 1;
            target->section.intervals.push_back(iv);
        }
        target->FillIntervalsListBox();
    }

    // Answers the naming sheet with a typed name.
    void nameWith(const QString &typed)
    {
        prompts().script.push_back(answerDialog<NameLithType>([typed](NameLithType *d) {
            QTest::keyClicks(d->TextField1(), typed);
            d->PushButtonOkay()->click();
        }));
    }

    Window1 *newWindow()
    {
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileNew")));
        processEvents();
        Window1 *made = frontWindow();
        activate(made);
        return made;
    }

    Window1 *w = nullptr;
};

} // namespace

TEST_F(PaletteTest, OpensBoundToTheFrontWindowShowingItsSettingsWithoutChangingThem)
{
    model::Section &s = w->section;
    s.lithType = {typeNamed("sand", 37.5, model::makeColor(1, 2, 3))};
    s.filterIntervals.assign(1, true);
    s.roughness = 7.9;
    s.thVar = 24;
    s.blackBorder = false;
    s.plotSchematic = true; // possible from a preferences file
    s.units = QStringLiteral("ft");
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;

    InspectorPalette *p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Inspector: ") + w->windowTitle());
    EXPECT_EQ(p->size(), QSize(292, 440));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->w, w);
    EXPECT_TRUE(w->inspectorIsVisible);
    EXPECT_EQ(p->TabPanel1()->value(), 0);
    EXPECT_EQ(p->findChildren<QWidget *>(QString(), Qt::FindChildrenRecursively).size() >= 30, true);
    for (const char *name : {"TabPanel1", "PopupMenuUnits", "Label7", "GroupBox2", "CheckBoxRaggedEdge",
                             "SliderRoughness", "SliderThickness", "CheckBox2", "Label3", "Label4",
                             "Label6", "Label5", "CheckBox1", "GroupBox1", "Label1", "Slider1", "Label2",
                             "PopupMenu1", "Rectangle13", "PushButtonRename", "PushButtonNew",
                             "BevelButtonDelete", "CheckBoxOutlineOnly", "GroupBox3", "RadioButton1",
                             "RadioButton2", "GroupBox4", "CheckBox5", "Label9", "CheckBox3"})
        EXPECT_NE(p->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;

    EXPECT_EQ(p->SliderRoughness()->value(), 7);
    EXPECT_EQ(p->SliderThickness()->value(), 24);
    EXPECT_EQ(p->Slider1()->value(), 37);
    EXPECT_EQ(p->Label2()->text(), QStringLiteral("37.5"));
    EXPECT_EQ(p->Rectangle13()->fillColour(), model::makeColor(1, 2, 3));
    EXPECT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("ft"));
    EXPECT_FALSE(p->CheckBox1()->isChecked());
    EXPECT_TRUE(p->CheckBox2()->isChecked());
    EXPECT_TRUE(p->CheckBox5()->isChecked());
    EXPECT_FALSE(p->CheckBox3()->isHidden());
    EXPECT_TRUE(p->CheckBox3()->isChecked()) << "two-way time shows as the section has it";
    // Showing the section wrote nothing back into it.
    EXPECT_EQ(s.roughness, 7.9);
    EXPECT_EQ(s.lithType[0].width, 37.5);
    EXPECT_TRUE(s.plotSchematic);
    EXPECT_EQ(s.units, QStringLiteral("ft"));

    // The menu command on an open palette only shows it.
    EXPECT_EQ(open(), p);
    // A window that opens closes the palette; the last target lets go of it.
    Window1 *other = newWindow();
    EXPECT_EQ(InspectorPalette::existing(), nullptr);
    EXPECT_FALSE(w->inspectorIsVisible);
    EXPECT_FALSE(other->inspectorIsVisible);

    // A new palette starts afresh; a window that closes takes it along.
    InspectorPalette *fresh = open();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->w, other);
    EXPECT_EQ(fresh->theLithology, 0);
    other->close();
    processEvents();
    EXPECT_EQ(InspectorPalette::existing(), nullptr);
}

TEST_F(PaletteTest, StandsBesideOrOverTheRightOfItsWindowAndOnTheScreen)
{
    const QSize palette(292, 440);
    const QRect wide(0, 0, 1920, 1080);
    const struct {
        const char *what;
        QRect available;
        QRect window;
        int top;
        QPoint expected;
    } cases[] = {
        {"room beside", wide, {100, 100, 880, 600}, 50, {990, 50}},
        {"exactly room beside", wide, {100, 100, 1518, 600}, 50, {1628, 50}},
        {"one pixel short: over its right part", wide, {100, 100, 1519, 600}, 50, {1317, 50}},
        {"wide window", wide, {100, 100, 1700, 600}, 50, {1498, 50}},
        {"window far right on a narrower screen", {0, 0, 1600, 1000}, {700, 100, 880, 600}, 50, {1278, 50}},
        {"window running off the right", wide, {1500, 100, 880, 600}, 50, {1628, 50}},
        {"window running off the left", wide, {-500, 100, 400, 600}, 50, {0, 50}},
        {"second screen under a panel", {1920, 30, 1280, 994}, {2000, 100, 600, 600}, 0, {2610, 30}},
        {"top too low for the palette", wide, {100, 100, 880, 600}, 900, {990, 640}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InspectorPalette::palettePlace(c.available, palette, c.window, c.top), c.expected)
            << c.what;

    // The real palette beside a window near the screen's right edge.
    const QRect available = w->screen()->availableGeometry();
    w->move(available.right() - 200, available.top() + 40);
    processEvents();
    InspectorPalette *p = open();
    ASSERT_NE(p, nullptr);
    const QRect frame = p->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

// The palette serves the section window in front: a click into another one,
// without passing through the palette, binds it there; it shows that window's
// settings, names it in its title, and its commands and questions go to it.
TEST_F(PaletteTest, ServesTheSectionWindowInFront)
{
    giveTypes(w, {0});
    Window1 *b = newWindow(); // closes the palette, as a new window does
    giveTypes(b, {0});
    b->section.units = QStringLiteral("ft");
    activate(w);
    InspectorPalette *p = open();
    ASSERT_NE(p, nullptr);
    // (The offscreen platform activates every window it shows; the section
    // window takes the activation back, as after opening the palette on a desktop.)
    activate(w);
    ASSERT_EQ(p->w, w);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Inspector: ") + w->windowTitle());

    activate(b);
    EXPECT_EQ(p->w, b);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Inspector: ") + b->windowTitle());
    EXPECT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("ft")) << "b's settings";
    EXPECT_TRUE(b->inspectorIsVisible);
    EXPECT_FALSE(w->inspectorIsVisible) << "only the window served holds the palette";
    p->CheckBoxOutlineOnly()->click();
    EXPECT_TRUE(b->section.outlineOnly);
    EXPECT_FALSE(w->section.outlineOnly);

    // The unit question names the section it converts; only that one changes.
    prompts().script.push_back(ExpectConfirm{QString(), ConfirmAnswer::Action});
    choose(p->PopupMenuUnits(), 0);
    EXPECT_TRUE(prompts().lastConfirm.explanation.contains(b->windowTitle()))
        << prompts().lastConfirm.explanation.toStdString();
    EXPECT_FALSE(prompts().lastConfirm.explanation.contains(w->windowTitle()));
    EXPECT_EQ(b->section.units, QStringLiteral("m"));
    EXPECT_DOUBLE_EQ(b->section.intervals[0].thickness, 0.3048);
    EXPECT_EQ(w->section.intervals[0].thickness, 1);

    // The title follows the window's own (after Save As, say).
    b->setWindowTitle(QStringLiteral("Cliff"));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Inspector: Cliff"));

    // Back to the first window, and through the palette to the second.
    activate(w);
    EXPECT_EQ(p->w, w);
    EXPECT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("m"));
    EXPECT_FALSE(p->CheckBoxOutlineOnly()->isChecked());
    activate(p);
    activate(b);
    EXPECT_EQ(p->w, b);

    // Closing a window it no longer serves leaves the palette with the one it serves.
    w->close();
    processEvents();
    EXPECT_EQ(InspectorPalette::existing(), p);
    EXPECT_EQ(p->w, b);

    // Closed with its close box: the window served lets go of it.
    p->close();
    processEvents();
    EXPECT_FALSE(b->inspectorIsVisible);
}

// The window system keeps a tool window above the window that owns it, and
// no higher: the palette is owned by the section window it serves, and by the
// next one when it follows, so that clicking that window or choosing it in
// the Windows menu never covers the palette, while other programs still can.
TEST_F(PaletteTest, IsOwnedByTheWindowItServes)
{
    Window1 *b = newWindow();
    activate(w);
    InspectorPalette *p = open();
    ASSERT_NE(p, nullptr);
    activate(w);
    ASSERT_EQ(p->w, w);
    const auto owner = [p] { return p->windowHandle() ? p->windowHandle()->transientParent() : nullptr; };
    EXPECT_EQ(owner(), w->windowHandle());
    EXPECT_EQ(p->windowType(), Qt::Tool);
    EXPECT_FALSE(p->windowFlags() & Qt::WindowStaysOnTopHint) << "other programs come above it";

    // Chosen through the Windows menu.
    QAction *entry = DocWindowAndMenu1::entryOf(b);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    activate(b);
    ASSERT_EQ(p->w, b);
    EXPECT_EQ(owner(), b->windowHandle());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->parentWidget(), nullptr) << "it stays a window of its own, not a child of b";

    // Clicked back.
    activate(w);
    EXPECT_EQ(owner(), w->windowHandle());
    EXPECT_TRUE(p->isVisible());

    // The window it served goes, and the palette with it; the other stays.
    w->close();
    processEvents();
    EXPECT_EQ(InspectorPalette::existing(), nullptr);
    EXPECT_TRUE(b->isVisible());
}

TEST_F(PaletteTest, ACommandKeepsItsWindowWhileItsDialogIsUp)
{
    giveTypes(w, {0, 1});
    Window1 *b = newWindow();
    activate(w);
    InspectorPalette *p = open();
    ASSERT_EQ(p->w, w);
    activate(p);
    choose(p->PopupMenu1(), 1);
    // While the sheet is up, another section window comes to the front.
    prompts().script.push_back(answerDialog<NameLithType>([b](NameLithType *d) {
        activate(b);
        QTest::qWait(20);
        d->TextField1()->clear();
        QTest::keyClicks(d->TextField1(), QStringLiteral("Bee"));
        d->PushButtonOkay()->click();
    }));
    p->PushButtonRename()->click();
    processEvents();
    EXPECT_EQ(w->section.lithType[1].name, QStringLiteral("Bee"));
    EXPECT_EQ(b->section.lithType[1].name, QStringLiteral("Sandstone"));
    EXPECT_EQ(p->w, b) << "once the command is done, it serves the window in front";
}

TEST_F(PaletteTest, AddNewAppendsTheNamedTypeAndShowsIt)
{
    // The five default lithology types.
    ASSERT_EQ(w->nLithologyTypes(), 5);
    InspectorPalette *p = open();
    choose(p->PopupMenu1(), 0); // Conglomerate, width 80
    nameWith(QStringLiteral("limest"));
    p->PushButtonNew()->click();
    ASSERT_EQ(w->nLithologyTypes(), 6);
    const model::Lithology &added = w->section.lithType[5];
    EXPECT_EQ(added.name, QStringLiteral("limestone"));
    EXPECT_EQ(added.type, QStringLiteral("carbonate"));
    EXPECT_EQ(added.width, 50);
    EXPECT_EQ(w->section.filterIntervals.size(), 6u);
    EXPECT_EQ(p->PopupMenu1()->currentIndex(), 5);
    EXPECT_EQ(p->theLithology, 5);
    EXPECT_EQ(p->Slider1()->value(), 50);
    EXPECT_EQ(p->Rectangle13()->fillColour(), added.kolor);
    EXPECT_EQ(w->section.lithType[0].width, 80) << "the type shown before keeps its width";
    EXPECT_EQ(w->PopupMenuLith()->count(), 6);

    // Cancel adds nothing.
    prompts().script.push_back(answerDialog<NameLithType>([](NameLithType *d) { d->reject(); }));
    p->PushButtonNew()->click();
    EXPECT_EQ(w->nLithologyTypes(), 6);
    EXPECT_EQ(p->PopupMenu1()->currentIndex(), 5);

    // In formation mode the sheet asks for the name alone and a formation is added.
    w->section.colorByLithology = false;
    p->LoadLith();
    EXPECT_EQ(p->GroupBox1()->title(), QStringLiteral("Formations"));
    EXPECT_EQ(p->PopupMenu1()->count(), 0);
    EXPECT_FALSE(p->Slider1()->isEnabled()) << "no type to edit";
    prompts().script.push_back(answerDialog<NameLithType>([](NameLithType *d) {
        EXPECT_TRUE(d->formationMode());
        QTest::keyClicks(d->TextField1(), QStringLiteral("Lime Creek"));
        d->PushButtonOkay()->click();
    }));
    p->PushButtonNew()->click();
    ASSERT_EQ(w->section.FmType.size(), 1u);
    EXPECT_EQ(w->section.FmType[0].name, QStringLiteral("Lime Creek"));
    EXPECT_EQ(w->nLithologyTypes(), 6);
    EXPECT_EQ(rowsOf(p->PopupMenu1()), QStringList{QStringLiteral("Lime Creek")});
    EXPECT_TRUE(p->Slider1()->isEnabled());
}

TEST_F(PaletteTest, RenameAndMergeKeepThePageAndTheIntervalBeingAddedOnTheirTypes)
{
    giveTypes(w, {0, 3, 2});
    InspectorPalette *p = open();
    // Rename: the chosen row stays chosen.
    choose(p->PopupMenu1(), 2);
    nameWith(QStringLiteral("Cee"));
    p->PushButtonRename()->click();
    EXPECT_EQ(w->section.lithType[2].name, QStringLiteral("Cee"));
    EXPECT_EQ(p->PopupMenu1()->currentText(), QStringLiteral("Cee"));

    // An interval being added with D chosen on its page.
    w->ModifyAddInterval_Action();
    ASSERT_TRUE(w->addingInterval);
    w->PopupMenuLith()->setCurrentIndex(3);
    w->tempInterval->type = 3;
    // B merged into Cee (a typed name that begins no built-in name stays as
    // typed): D moves down to index 2, and so do the page's row and the
    // pending interval.
    choose(p->PopupMenu1(), 1);
    nameWith(QStringLiteral("cee"));
    p->PushButtonRename()->click();
    EXPECT_EQ(rowsOf(p->PopupMenu1()), (QStringList{"A", "Cee", "D"}));
    EXPECT_EQ(p->PopupMenu1()->currentText(), QStringLiteral("Cee")) << "the kept type is chosen";
    EXPECT_EQ(w->section.intervals[1].type, 2);
    EXPECT_EQ(w->section.intervals[2].type, 1);
    EXPECT_TRUE(w->addingInterval) << "the entry is kept";
    EXPECT_EQ(w->PopupMenuLith()->currentText(), QStringLiteral("D"));
    EXPECT_EQ(w->tempInterval->type, 2);
    EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 3);

    // A formation renamed while the interval being added names it: the page
    // follows, so storing the interval brings no second formation back.
    w->section.FmType = {typeNamed("Kaibab"), typeNamed("Toroweap")};
    w->section.colorByLithology = false;
    p->LoadLith();
    w->TextFieldName()->setText(QStringLiteral("kaibab"));
    choose(p->PopupMenu1(), 0);
    nameWith(QStringLiteral("Kaibab Fm"));
    p->PushButtonRename()->click();
    EXPECT_EQ(w->TextFieldName()->text(), QStringLiteral("Kaibab Fm"));
    w->TextFieldThick()->setText(QStringLiteral("2"));
    w->PushButtonUpDateInt_Action();
    ASSERT_EQ(w->nIntervals(), 4);
    EXPECT_EQ(w->section.FmType.size(), 2u);
    EXPECT_EQ(w->section.intervalAt(w->intervalToDisplay).FMType, 0);
    w->section.colorByLithology = true;
    p->LoadLith();

    // Cancel changes nothing.
    prompts().script.push_back(answerDialog<NameLithType>([](NameLithType *d) { d->reject(); }));
    p->PushButtonRename()->click();
    EXPECT_EQ(rowsOf(p->PopupMenu1()), (QStringList{"A", "Cee", "D"}));
}

TEST_F(PaletteTest, DeleteAsksAndRefusesAsItShould)
{
    giveTypes(w, {0, 3, 3});
    InspectorPalette *p = open();
    const QString inUse = QStringLiteral(
        "Sorry. You can only delete lithologies which have no intervals assigned to them. Nothing was deleted.");
    choose(p->PopupMenu1(), 3);
    prompts().script.push_back(ExpectMessage{inUse});
    p->BevelButtonDelete()->click();
    EXPECT_EQ(w->nLithologyTypes(), 4);

    choose(p->PopupMenu1(), 1);
    prompts().script.push_back(
        ExpectConfirm{QStringLiteral("Are you sure that you want to delete this lithology type?"),
                      ConfirmAnswer::Cancel});
    p->BevelButtonDelete()->click();
    EXPECT_EQ(w->nLithologyTypes(), 4);

    prompts().script.push_back(ExpectConfirm{QString(), ConfirmAnswer::Action});
    p->BevelButtonDelete()->click();
    EXPECT_EQ(prompts().lastConfirm.explanation, QStringLiteral("This action cannot be undone."));
    EXPECT_EQ(prompts().lastConfirm.actionButton, QStringLiteral("Delete"));
    EXPECT_EQ(rowsOf(p->PopupMenu1()), (QStringList{"A", "C", "D"}));
    EXPECT_EQ(w->section.intervals[1].type, 2);
    // A valid type stays chosen: the one that took the deleted one's place.
    EXPECT_EQ(p->PopupMenu1()->currentText(), QStringLiteral("C"));
    EXPECT_EQ(p->Slider1()->value(), 30);

    // The last entry deleted: the new last one is chosen.
    choose(p->PopupMenu1(), 1);
    w->section.intervals.change(2, [&](auto &e) { e.type = 0; });
    w->section.intervals.change(1, [&](auto &e) { e.type = 0; });
    prompts().script.push_back(ExpectConfirm{QString(), ConfirmAnswer::Action});
    choose(p->PopupMenu1(), 2);
    p->BevelButtonDelete()->click();
    EXPECT_EQ(p->PopupMenu1()->currentText(), QStringLiteral("C"));

    // One lithology type left: refused in either mode.
    w->section.lithType.resize(1);
    w->section.filterIntervals.resize(1);
    w->section.FmType = {typeNamed("F"), typeNamed("G")};
    for (const bool byLithology : {true, false}) {
        w->section.colorByLithology = byLithology;
        p->LoadLith();
        prompts().script.push_back(ExpectMessage{QStringLiteral(
            "There must be at least one lithology type. Rename this last one to be whatever you want")});
        p->BevelButtonDelete()->click();
    }
    EXPECT_EQ(w->section.FmType.size(), 2u);
}

TEST_F(PaletteTest, WidthAndColourGoToTheChosenType)
{
    giveTypes(w, {});
    InspectorPalette *p = open();
    choose(p->PopupMenu1(), 2);
    EXPECT_EQ(p->Slider1()->value(), 30);
    p->Slider1()->setValue(64);
    EXPECT_EQ(w->section.lithType[2].width, 64);
    EXPECT_EQ(p->Label2()->text(), QStringLiteral("64"));
    EXPECT_EQ(w->section.lithType[0].width, 10);

    // A cancelled picker changes nothing; a chosen colour goes to the chosen type.
    w->section.lithType[2].kolor = model::makeColor(9, 9, 9);
    p->Rectangle13()->setFillColour(model::makeColor(1, 1, 1));
    prompts().script.push_back(ExpectColor{std::nullopt});
    QTest::mouseClick(p->Rectangle13(), Qt::LeftButton);
    EXPECT_EQ(w->section.lithType[2].kolor, model::makeColor(9, 9, 9));
    prompts().script.push_back(ExpectColor{model::makeColor(200, 100, 50)});
    QTest::mouseClick(p->Rectangle13(), Qt::LeftButton);
    EXPECT_EQ(w->section.lithType[2].kolor, model::makeColor(200, 100, 50));
    EXPECT_EQ(p->Rectangle13()->fillColour(), model::makeColor(200, 100, 50));
    EXPECT_FALSE(p->Rectangle13()->pressed());

    // In formation mode the same controls edit the formation types.
    w->section.FmType = {typeNamed("F", 45)};
    w->section.colorByLithology = false;
    p->LoadLith();
    EXPECT_EQ(p->Slider1()->value(), 45);
    p->Slider1()->setValue(1);
    EXPECT_EQ(w->section.FmType[0].width, 1);
    EXPECT_EQ(w->section.lithType[0].width, 10);

    // Selecting an interval reloads the list, still on the chosen type.
    w->section.colorByLithology = true;
    p->LoadLith();
    choose(p->PopupMenu1(), 3);
    giveTypes(w, {1});
    w->section.lithType[3].name = QStringLiteral("Dee");
    w->ListboxIntervals()->selectRow(0);
    processEvents();
    EXPECT_EQ(p->PopupMenu1()->itemText(3), QStringLiteral("Dee"));
    EXPECT_EQ(p->PopupMenu1()->currentIndex(), 3);
}

TEST_F(PaletteTest, DrawingOptionsKeepTheirRules)
{
    InspectorPalette *p = open();
    model::Section &s = w->section;
    struct Step {
        QCheckBox *box;
        bool raggedEdge, plotSchematic, blackBorder;
    };
    // From ragged edge on, schematic beds off, black line on.
    const Step steps[] = {
        {p->CheckBox2(), true, true, true},           // schematic beds on
        {p->CheckBoxRaggedEdge(), false, false, true}, // ragged edge off takes them along
        {p->CheckBoxRaggedEdge(), true, false, true},  // and does not bring them back
        {p->CheckBox1(), true, false, false},          // black line off
        {p->CheckBox2(), true, true, true},            // schematic beds bring it back
        {p->CheckBox1(), true, false, false},          // black line off takes them along
    };
    for (const Step &step : steps) {
        step.box->click();
        EXPECT_EQ(s.raggedEdge, step.raggedEdge) << step.box->objectName().toStdString();
        EXPECT_EQ(s.plotSchematic, step.plotSchematic) << step.box->objectName().toStdString();
        EXPECT_EQ(s.blackBorder, step.blackBorder) << step.box->objectName().toStdString();
        EXPECT_EQ(p->CheckBox2()->isChecked(), s.plotSchematic);
        EXPECT_EQ(p->CheckBox1()->isChecked(), s.blackBorder);
        EXPECT_EQ(p->CheckBoxRaggedEdge()->isChecked(), s.raggedEdge);
    }
    p->CheckBoxOutlineOnly()->click();
    EXPECT_TRUE(s.outlineOnly);
    p->SliderRoughness()->setValue(20);
    p->SliderThickness()->setValue(10);
    EXPECT_EQ(s.roughness, 20);
    EXPECT_EQ(s.thVar, 10);
}

TEST_F(PaletteTest, UnitChangeAsksAndConvertsEveryLength)
{
    InspectorPalette *p = open();
    // No data: the unit changes without a question.
    choose(p->PopupMenuUnits(), 1);
    EXPECT_EQ(w->section.units, QStringLiteral("cm"));
    choose(p->PopupMenuUnits(), 0);
    EXPECT_EQ(w->section.units, QStringLiteral("m"));

    model::interval iv;
    iv.thickness = 10;
    iv.top = 10;
    iv.elevation = 1500;
    w->section.intervals = {iv};
    w->eyeHeight = 1.5;
    w->FillIntervalsListBox();
    w->ModifyAddInterval_Action();
    w->TextFieldThick()->setText(QStringLiteral("2"));
    w->tempInterval->thickness = 2;

    const QString question = QStringLiteral("The units of all entered data will be recalculated in the new units!");
    prompts().script.push_back(ExpectConfirm{question, ConfirmAnswer::Cancel});
    choose(p->PopupMenuUnits(), 2);
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
    EXPECT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("m"));
    EXPECT_EQ(w->section.intervals[0].thickness, 10);

    prompts().script.push_back(ExpectConfirm{question, ConfirmAnswer::Action});
    choose(p->PopupMenuUnits(), 2);
    EXPECT_EQ(prompts().lastConfirm.actionButton, QStringLiteral("Convert"));
    EXPECT_EQ(prompts().lastConfirm.explanation,
              QStringLiteral(
                  "\"%1\" goes from m to ft. Click Cancel if you don't want to change the entered data. ")
                  .arg(w->windowTitle()));
    EXPECT_EQ(w->section.units, QStringLiteral("ft"));
    EXPECT_DOUBLE_EQ(w->section.intervals[0].thickness, 32.8083989);
    EXPECT_DOUBLE_EQ(w->section.intervals[0].top, 32.8083989);
    EXPECT_EQ(w->section.intervals[0].elevation, 1500);
    EXPECT_DOUBLE_EQ(w->eyeHeight, 1.5 * 3.28083989);
    EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("6.56167978")) << "the typed thickness too";
    EXPECT_DOUBLE_EQ(w->tempInterval->thickness, 2 * 3.28083989);
    EXPECT_TRUE(w->addingInterval);

    // Choosing the unit in effect asks nothing.
    choose(p->PopupMenuUnits(), 2);
}

// A conversion that would give a thickness no number holds is refused with a
// message naming the interval, and the section, its unit and the pop-up stay.
TEST_F(PaletteTest, UnitChangeRefusesALengthBeyondANumber)
{
    giveTypes(w, {0, 0});
    w->section.intervals.change(1, [](model::interval &iv) { iv.thickness = 1e308; });
    InspectorPalette *p = open();
    prompts().script.push_back(ExpectConfirm{QString(), ConfirmAnswer::Action});
    prompts().script.push_back(
        ExpectMessage{QStringLiteral("The data cannot be converted from m to cm: the thickness of interval "
                                     "2, 1e+308 m, would be too large "
                                     "a number in cm. Nothing was changed.")});
    choose(p->PopupMenuUnits(), 1);
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
    EXPECT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("m"));
    EXPECT_EQ(w->section.intervals[0].thickness, 1);
    EXPECT_EQ(w->section.intervals[1].thickness, 1e308);
}

// A unit change writes every length with other digits, which the size kept
// from an opened file's own text did not count: the change is held to a
// count of the section's rows, refused with nothing changed where File > Open
// would not read the saved table back, and that count is kept.
TEST_F(PaletteTest, UnitChangeIsHeldToWhatTheSavedTableReadsBack)
{
    struct BudgetBack {
        ~BudgetBack() { model::setReadingBudget(0); }
    } budgetBack;
    giveTypes(w, {0, 1, 2});
    InspectorPalette *p = open();
    // As after File > Open: the kept size is the file's count, here smaller
    // than a count of the rows, and the reading has room for it alone.
    model::TableSize opened = model::countTableSize(w->section);
    opened.chars -= 100;
    model::keepTableSize(w->section, opened);
    model::setReadingBudget(model::readingCost(opened));
    const QString table = w->writeDataTable();
    prompts().script.push_back(ExpectConfirm{QString(), ConfirmAnswer::Action});
    prompts().script.push_back(ExpectMessage{});
    choose(p->PopupMenuUnits(), 1);
    ASSERT_FALSE(prompts().messagesShown.isEmpty());
    const QString shown = prompts().messagesShown.back();
    EXPECT_TRUE(
        shown.startsWith(QStringLiteral("The section would be too large to open again once saved: "))
        && shown.endsWith(QStringLiteral(". The data were not converted from m to cm. Nothing was changed.")))
        << shown.toStdString();
    EXPECT_EQ(w->section.units, QStringLiteral("m"));
    EXPECT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("m"));
    EXPECT_EQ(w->writeDataTable(), table);

    model::setReadingBudget(0);
    prompts().script.push_back(ExpectConfirm{QString(), ConfirmAnswer::Action});
    choose(p->PopupMenuUnits(), 1);
    EXPECT_EQ(w->section.units, QStringLiteral("cm"));
    EXPECT_EQ(w->section.intervals[0].thickness, 100);
    const std::optional<model::TableSize> kept = model::keptTableSize(w->section);
    ASSERT_TRUE(kept) << "the count was kept, not left to a walk";
    EXPECT_EQ(*kept, model::countTableSize(w->section));
}

TEST_F(PaletteTest, ColourByFormationNeedsFormations)
{
    giveTypes(w, {0});
    InspectorPalette *p = open();
    EXPECT_TRUE(p->RadioButton1()->isChecked());
    p->TabPanel1()->setValue(1);
    prompts().script.push_back(ExpectMessage{QStringLiteral("No formation names have been added!")});
    p->RadioButton2()->click();
    EXPECT_TRUE(w->section.colorByLithology);
    EXPECT_FALSE(p->RadioButton1()->isChecked());
    EXPECT_FALSE(p->RadioButton2()->isChecked());
    EXPECT_EQ(p->GroupBox1()->title(), QStringLiteral("Lithologies"));

    w->section.FmType = {typeNamed("Dakota", 40), typeNamed("Morrison", 60)};
    choose(p->PopupMenu1(), 2);
    p->RadioButton2()->click();
    EXPECT_FALSE(w->section.colorByLithology);
    EXPECT_EQ(p->GroupBox1()->title(), QStringLiteral("Formations"));
    EXPECT_EQ(rowsOf(p->PopupMenu1()), (QStringList{"Dakota", "Morrison"}));
    EXPECT_EQ(p->PopupMenu1()->currentIndex(), 0);
    EXPECT_EQ(p->Slider1()->value(), 40);
    EXPECT_EQ(w->ListboxIntervals()->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Formations"));

    p->RadioButton1()->click();
    EXPECT_TRUE(w->section.colorByLithology);
    EXPECT_EQ(p->GroupBox1()->title(), QStringLiteral("Lithologies"));
    EXPECT_EQ(p->PopupMenu1()->currentText(), QStringLiteral("A"));
}

TEST_F(PaletteTest, TwoWayTimeCountsTheVelocities)
{
    InspectorPalette *p = open();
    EXPECT_TRUE(p->CheckBox3()->isHidden());
    w->TabPanel1()->setValue(1);
    p->CheckBox5()->click();
    EXPECT_TRUE(w->section.hasVelocity);
    EXPECT_FALSE(p->CheckBox3()->isHidden());
    EXPECT_FALSE(w->TextFieldVelocity()->isHidden());

    const QString none = QStringLiteral("No velocities have been entered!");
    const QString some = QStringLiteral(
        "Not all intervals have velocities! Enter the rest or use extrapolate velocities (Well Data "
        "submenu)\n\nThe section only shows those intervals with velocities.");
    const struct {
        std::vector<double> velocities;
        const QString *message;
        bool twoWayTime;
    } cases[] = {
        {{}, &none, false},
        {{0, -5}, &none, false},
        {{2000, 0, 1800}, &some, true},
        {{2000, 1800}, nullptr, true},
    };
    for (const auto &c : cases) {
        w->section.intervals.clear();
        for (double v : c.velocities) {
            model::interval iv;
            iv.thickness = 1;
            iv.velocity = v;
            w->section.intervals.push_back(iv);
        }
        w->section.myPlot.twoWayTime = false;
        w->fitToScreen = false;
        if (c.message)
            prompts().script.push_back(ExpectMessage{*c.message});
        p->CheckBox3()->setChecked(false);
        p->CheckBox3()->click();
        EXPECT_EQ(p->CheckBox3()->isChecked(), c.twoWayTime);
        EXPECT_EQ(w->section.myPlot.twoWayTime, c.twoWayTime);
        EXPECT_TRUE(w->fitToScreen);
    }
    // Off never asks; velocities off hide the switch and keep its state.
    p->CheckBox3()->click();
    EXPECT_FALSE(w->section.myPlot.twoWayTime);
    p->CheckBox3()->click();
    p->CheckBox5()->click();
    EXPECT_TRUE(p->CheckBox3()->isHidden());
    EXPECT_TRUE(p->CheckBox3()->isChecked());
    EXPECT_TRUE(w->section.myPlot.twoWayTime);
}

TEST_F(PaletteTest, ShortcutsActOnTheBoundWindowWhileThePaletteIsActive)
{
    giveTypes(w, {0});
    bool saved = false;
    w->menuHandlers.insert(QStringLiteral("FileSave"), [&] {
        saved = true;
        return true;
    });
    InspectorPalette *p = open();
    activate(p);
    ASSERT_EQ(QApplication::activeWindow(), p);
    QTest::keyClick(p, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(saved);
    // The bound window's enabling applies: without intervals "Save Data" is off.
    w->section.intervals.clear();
    saved = false;
    QTest::keyClick(p, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(mainMenuBar().item(QStringLiteral("FileSave"))->isEnabled());
}

TEST_F(PaletteTest, TypesReplacedByTheWindowShowAtOnce)
{
    giveTypes(w, {0});
    InspectorPalette *p = open();
    choose(p->PopupMenu1(), 3);
    w->section.lithType.resize(2);
    w->section.filterIntervals.resize(2);
    Q_EMIT w->typeTablesChanged();
    EXPECT_EQ(rowsOf(p->PopupMenu1()), (QStringList{"A", "B"}));
    EXPECT_EQ(p->PopupMenu1()->currentIndex(), 1) << "a row that is there stays chosen";
}

TEST_F(PaletteTest, RendersBothPages)
{
    giveTypes(w, {0});
    InspectorPalette *p = open();
    const QString dir = qEnvironmentVariable("BV_RENDER_DIR");
    const QStringList files = {QStringLiteral("palette-appearance.png"), QStringLiteral("palette-well-data.png")};
    p->CheckBox3()->show();
    for (int page = 0; page < 2; ++page) {
        p->TabPanel1()->setValue(page);
        processEvents();
        const QPixmap shot = p->grab();
        EXPECT_EQ(shot.size(), QSize(292, 440));
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(QDir(dir).filePath(files[page])));
        }
    }
    // Widening moves the right-hand controls with the edge.
    const QRect swatch = p->Rectangle13()->geometry();
    const QRect list = p->PopupMenu1()->geometry();
    p->resize(342, 440);
    processEvents();
    EXPECT_EQ(p->Rectangle13()->geometry(), swatch.translated(50, 0));
    EXPECT_EQ(p->PopupMenu1()->geometry().width(), list.width() + 50);
    EXPECT_EQ(p->TabPanel1()->width(), 342);
}

// Rename offers the chosen type's own name, whatever was named before, so
// that OK or Return at once changes nothing.
TEST_F(PaletteTest, RenameOffersTheChosenTypesOwnName)
{
    giveTypes(w, {0, 1});
    w->section.FmType = {typeNamed("Kaibab"), typeNamed("Toroweap")};
    InspectorPalette *p = open();
    nameWith(QStringLiteral("Tuffite X"));
    p->PushButtonNew()->click();
    ASSERT_EQ(rowsOf(p->PopupMenu1()), (QStringList{"A", "B", "C", "D", "Tuffite X"}));

    for (const bool byLithology : {true, false}) {
        SCOPED_TRACE(byLithology ? "lithologies" : "formations");
        w->section.colorByLithology = byLithology;
        p->LoadLith();
        choose(p->PopupMenu1(), 1);
        const QString own = p->PopupMenu1()->currentText();
        const QStringList before = rowsOf(p->PopupMenu1());
        prompts().script.push_back(answerDialog<NameLithType>([own](NameLithType *d) {
            EXPECT_EQ(d->TextField1()->text(), own);
            EXPECT_EQ(d->TextField1()->selectedText(), own);
            QTest::keyClick(d->TextField1(), Qt::Key_Return);
        }));
        p->PushButtonRename()->click();
        EXPECT_EQ(rowsOf(p->PopupMenu1()), before);
        EXPECT_EQ(p->PopupMenu1()->currentText(), own);
    }
    EXPECT_EQ(w->section.intervals[1].type, 1);

    // A type whose name another type bears too, in another letter case (an
    // imported table, Add New with a listed name): its own name given back
    // unchanged is no answer to merge it with the other.
    w->section.lithType.push_back(typeNamed("b"));
    w->section.FmType.push_back(typeNamed("KAIBAB"));
    w->section.intervals.change(1, [&](auto &e) { e.type = 5; });
    w->section.intervals.change(1, [&](auto &e) { e.FMType = 2; });
    w->section.intervals.change(1, [&](auto &e) { e.name = QStringLiteral("KAIBAB"); });
    for (const bool byLithology : {true, false}) {
        SCOPED_TRACE(byLithology ? "lithology named twice" : "formation named twice");
        w->section.colorByLithology = byLithology;
        p->LoadLith();
        choose(p->PopupMenu1(), byLithology ? 5 : 2);
        const QStringList before = rowsOf(p->PopupMenu1());
        prompts().script.push_back(answerDialog<NameLithType>(
            [](NameLithType *d) { QTest::keyClick(d->TextField1(), Qt::Key_Return); }));
        p->PushButtonRename()->click();
        EXPECT_EQ(rowsOf(p->PopupMenu1()), before);
        EXPECT_EQ(p->PopupMenu1()->currentIndex(), byLithology ? 5 : 2);
    }
    EXPECT_EQ(w->section.intervals[1].type, 5);
    EXPECT_EQ(w->section.intervals[1].FMType, 2);
    EXPECT_EQ(w->section.intervals[1].name, QStringLiteral("KAIBAB"));
}

// Every interval of a renamed type writes the name it takes, so a rename or
// a merge is held to what File > Open reads back of the saved table: one
// that would take the section past is refused and changes nothing; one
// within is taken, and the size kept for the next check is what a walk of
// the section gives.
TEST_F(PaletteTest, RenameIsHeldToWhatTheSavedTableReadsBack)
{
    struct BudgetBack {
        ~BudgetBack() { model::setReadingBudget(0); }
    } budgetBack;
    giveTypes(w, {0, 0, 0, 1, 2});
    InspectorPalette *p = open();
    // Room for `chars` more characters of text than the section writes now.
    auto roomFor = [&](qint64 chars) {
        model::TableSize more = model::tableSize(w->section);
        more.chars += chars;
        model::setReadingBudget(model::readingCost(more));
    };
    auto renameTo = [&](int row, const QString &name, bool refused = false) {
        choose(p->PopupMenu1(), row);
        nameWith(name);
        if (refused)
            prompts().script.push_back(ExpectMessage{});
        p->PushButtonRename()->click();
    };
    auto expectRefused = [&](int row, const QString &name, const QString &own) {
        const QString table = w->writeDataTable();
        const QStringList rows = rowsOf(p->PopupMenu1());
        renameTo(row, name, true);
        ASSERT_FALSE(prompts().messagesShown.isEmpty());
        const QString shown = prompts().messagesShown.back();
        EXPECT_TRUE(
            shown.startsWith(QStringLiteral("The section would be too large to open again once saved: "))
            && shown.endsWith(QStringLiteral(". \"%1\" was not renamed. Nothing was changed.").arg(own)))
            << shown.toStdString();
        EXPECT_EQ(w->writeDataTable(), table);
        EXPECT_EQ(rowsOf(p->PopupMenu1()), rows);
    };
    auto expectKept = [&] {
        const std::optional<model::TableSize> kept = model::keptTableSize(w->section);
        ASSERT_TRUE(kept) << "the size was kept, not left to a walk";
        EXPECT_EQ(*kept, model::countTableSize(w->section));
    };

    // Three intervals of A: room for three more characters in each.
    roomFor(9);
    {
        SCOPED_TRACE("a longer name");
        expectRefused(0, QStringLiteral("Qzzzz"), QStringLiteral("A"));
    }
    renameTo(0, QStringLiteral("Qzzz"));
    EXPECT_EQ(w->section.lithType[0].name, QStringLiteral("Qzzz"));
    expectKept();

    // B merged into Qzzz: its interval writes the kept type's name, longer.
    {
        SCOPED_TRACE("a merge into a longer name");
        expectRefused(1, QStringLiteral("qzzz"), QStringLiteral("B"));
    }
    // Qzzz merged into a type of a shorter name (one the naming sheet does
    // not complete): its three intervals write that name, and take less room.
    w->section.lithType[1].name = QStringLiteral("Qy");
    w->section.tableSizeCache = {};
    p->LoadLith();
    roomFor(0);
    renameTo(0, QStringLiteral("qy"));
    EXPECT_EQ(rowsOf(p->PopupMenu1()), (QStringList{"Qy", "C", "D"}));
    EXPECT_EQ(w->section.intervals[0].type, 0);
    expectKept();

    // C merged into a type of a width of more digits: its interval writes
    // that width, beside the longer name.
    w->section.lithType[2] = typeNamed("Qx", 12.5);
    w->section.tableSizeCache = {};
    p->LoadLith();
    roomFor(1);
    {
        SCOPED_TRACE("a merge into a wider width");
        expectRefused(1, QStringLiteral("qx"), QStringLiteral("C"));
    }
    roomFor(2);
    renameTo(1, QStringLiteral("qx"));
    EXPECT_EQ(rowsOf(p->PopupMenu1()), (QStringList{"Qy", "Qx"}));
    expectKept();

    // A formation's name is its intervals' name; an interval with no
    // formation (an empty name at index 0) writes none.
    w->section.FmType = {typeNamed("Kaibab")};
    for (size_t i : {0, 1})
        w->section.intervals.change(i, [](model::interval &iv) { iv.name = QStringLiteral("Kaibab"); });
    w->section.colorByLithology = false;
    p->LoadLith();
    roomFor(6);
    {
        SCOPED_TRACE("a longer formation name");
        expectRefused(0, QStringLiteral("Kaibab Fmn"), QStringLiteral("Kaibab"));
    }
    renameTo(0, QStringLiteral("Kaibab Fm"));
    EXPECT_EQ(w->section.intervals[1].name, QStringLiteral("Kaibab Fm"));
    EXPECT_EQ(w->section.intervals[2].name, QString());
    expectKept();

    // Merged into a formation of a width of more digits, a name as long.
    w->section.FmType.push_back(typeNamed("Hermit Fm", 12.5));
    w->section.tableSizeCache = {};
    p->LoadLith();
    roomFor(1);
    {
        SCOPED_TRACE("a formation merged into a wider width");
        expectRefused(0, QStringLiteral("hermit fm"), QStringLiteral("Kaibab Fm"));
    }
    roomFor(2);
    renameTo(0, QStringLiteral("hermit fm"));
    EXPECT_EQ(w->section.intervals[0].FMType, 0);
    expectKept();

    // A name is charged its bytes: "\u00E4" is one character and two bytes.
    // (Typed whole: the test's key clicks are ASCII only; a formation's name
    // is the field's text as it stands.)
    const auto typeWhole = [&](const QString &name) {
        prompts().script.push_back(answerDialog<NameLithType>([name](NameLithType *d) {
            d->TextField1()->setText(name);
            d->PushButtonOkay()->click();
        }));
    };
    roomFor(1);
    {
        SCOPED_TRACE("a formation name of a letter of two bytes");
        const QString table = w->writeDataTable();
        choose(p->PopupMenu1(), 0);
        typeWhole(QStringLiteral("Herm\u00E4t Fm"));
        prompts().script.push_back(ExpectMessage{});
        p->PushButtonRename()->click();
        ASSERT_FALSE(prompts().messagesShown.isEmpty());
        EXPECT_TRUE(prompts().messagesShown.back().endsWith(
            QStringLiteral(". \"Hermit Fm\" was not renamed. Nothing was changed.")))
            << prompts().messagesShown.back().toStdString();
        EXPECT_EQ(w->writeDataTable(), table);
    }
    roomFor(2);
    choose(p->PopupMenu1(), 0);
    typeWhole(QStringLiteral("Herm\u00E4t Fm"));
    p->PushButtonRename()->click();
    EXPECT_EQ(w->section.intervals[1].name, QStringLiteral("Herm\u00E4t Fm"));
    expectKept();
}

// While a modal dialog waits over the bound window (a sheet, a question, one
// opened from a sheet), the palette changes nothing there and forwards no
// command to it; its controls go back to what the window holds.
TEST_F(PaletteTest, ChangesNothingUnderAModalDialogOfItsWindow)
{
    giveTypes(w, {0});
    w->section.FmType = {typeNamed("Kaibab")};
    bool saved = false;
    w->menuHandlers.insert(QStringLiteral("FileSave"), [&] {
        saved = true;
        return true;
    });
    InspectorPalette *p = open();
    choose(p->PopupMenu1(), 2);

    // Every path of the palette that writes to the window, none of which may
    // ask anything while the dialog is up: the script holds no prompt.
    const auto tryEverything = [&] {
        choose(p->PopupMenuUnits(), 2);
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
                 p->CheckBoxRaggedEdge(), p->CheckBox2(), p->CheckBox1(), p->CheckBoxOutlineOnly(),
                 p->RadioButton2(), p->CheckBox5(), p->PushButtonNew(), p->PushButtonRename(),
                 p->BevelButtonDelete()})
            b->click();
        p->CheckBox3()->show();
        p->CheckBox3()->click();
        p->SliderRoughness()->setValue(3);
        p->SliderThickness()->setValue(45);
        p->Slider1()->setValue(77);
        QTest::mouseClick(p->Rectangle13(), Qt::LeftButton);
        activate(p);
        QTest::keyClick(p, Qt::Key_S, Qt::ControlModifier);
    };
    const model::Section before = w->section;
    const auto expectUnchanged = [&] {
        const model::Section &s = w->section;
        EXPECT_EQ(s.units, before.units);
        EXPECT_EQ(s.raggedEdge, before.raggedEdge);
        EXPECT_EQ(s.plotSchematic, before.plotSchematic);
        EXPECT_EQ(s.blackBorder, before.blackBorder);
        EXPECT_EQ(s.outlineOnly, before.outlineOnly);
        EXPECT_EQ(s.colorByLithology, before.colorByLithology);
        EXPECT_EQ(s.hasVelocity, before.hasVelocity);
        EXPECT_EQ(s.myPlot.twoWayTime, before.myPlot.twoWayTime);
        EXPECT_EQ(s.roughness, before.roughness);
        EXPECT_EQ(s.thVar, before.thVar);
        ASSERT_EQ(s.lithType.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(s.lithType[i].width, before.lithType[i].width);
        EXPECT_FALSE(saved) << "no command forwarded";
        // The controls show the window, not the refused change.
        EXPECT_EQ(p->PopupMenuUnits()->currentText(), before.units);
        EXPECT_EQ(p->CheckBoxOutlineOnly()->isChecked(), before.outlineOnly);
        EXPECT_EQ(p->SliderRoughness()->value(), int(before.roughness));
        EXPECT_EQ(p->Slider1()->value(), int(before.lithType[size_t(p->PopupMenu1()->currentIndex())].width));
    };

    const struct {
        const char *what;
        std::function<QWidget *()> open;
    } dialogs[] = {
        {"sheet",
         [this]() -> QWidget * {
             auto *d = new QDialog(w);
             d->setWindowModality(Qt::WindowModal);
             d->show();
             return d;
         }},
        {"question",
         [this]() -> QWidget * {
             auto *m = new QMessageBox(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                                       QMessageBox::Ok | QMessageBox::Cancel, w);
             m->open();
             return m;
         }},
        {"question over a sheet",
         [this]() -> QWidget * {
             auto *d = new QDialog(w);
             d->setWindowModality(Qt::WindowModal);
             d->show();
             auto *m = new QMessageBox(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                                       QMessageBox::Ok, d);
             d->hide(); // only the question still waits, over the hidden sheet
             d->setWindowModality(Qt::NonModal);
             m->open();
             return d;
         }},
    };
    for (const auto &dialog : dialogs) {
        SCOPED_TRACE(dialog.what);
        QWidget *up = dialog.open();
        processEvents();
        tryEverything();
        expectUnchanged();
        delete up;
        processEvents();
    }

    // The calculator as the user meets it: the unit does not change under it.
    prompts().script.push_back(answerDialog<CalculateThicknessWindow>([&](CalculateThicknessWindow *d) {
        choose(p->PopupMenuUnits(), 2);
        expectUnchanged();
        d->reject();
    }));
    w->BevelButton3_Action();

    // With the dialogs gone the palette acts again.
    p->CheckBoxOutlineOnly()->click();
    EXPECT_TRUE(w->section.outlineOnly);
    activate(p);
    QTest::keyClick(p, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(saved);
}

// The palette serves the window the command was chosen in; what a read brings
// (types, unit) shows at once; a declined unit change is drawn again.
TEST_F(PaletteTest, FollowsTheWindowItWasChosenInAndWhatItReads)
{
    giveTypes(w, {0});
    InspectorPalette *p = open();
    ASSERT_EQ(p->w, w);
    Window1 *b = newWindow();
    activate(w);
    p = open();
    ASSERT_EQ(p->w, w);
    activate(w); // the offscreen platform activates the palette as it shows it
    activate(b);
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("WindowsInspectorPalette")));
    EXPECT_EQ(p->w, b) << "chosen in b, it serves b";
    EXPECT_EQ(InspectorPalette::existing(), p);
    p->CheckBoxOutlineOnly()->click();
    EXPECT_TRUE(b->section.outlineOnly);
    EXPECT_FALSE(w->section.outlineOnly);

    // A read that brings another unit and other types.
    b->section.units = QStringLiteral("ft");
    b->section.lithType = {typeNamed("Tuff")};
    Q_EMIT b->typeTablesChanged();
    EXPECT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("ft"));
    EXPECT_EQ(rowsOf(p->PopupMenu1()), QStringList{QStringLiteral("Tuff")});

    // Declining a unit change repaints the column in the unit kept.
    giveTypes(b, {0});
    int paints = 0;
    struct PaintCounter : QObject {
        int *count;
        explicit PaintCounter(int *c)
            : count(c)
        {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    b->Canvas1()->installEventFilter(&counter);
    processEvents();
    paints = 0;
    prompts().script.push_back(ExpectConfirm{QString(), ConfirmAnswer::Cancel});
    choose(p->PopupMenuUnits(), 0);
    processEvents();
    EXPECT_EQ(b->section.units, QStringLiteral("ft"));
    EXPECT_GT(paints, 0);
    b->Canvas1()->removeEventFilter(&counter);
}

// A column file in feet imported into an empty section gives it feet, though
// it brings no type the section lacks: the palette shows the unit at once.
TEST_F(PaletteTest, ShowsTheUnitAColumnImportGivesAnEmptySection)
{
    InspectorPalette *p = open();
    ASSERT_EQ(p->w, w);
    ASSERT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("m"));
    const qint64 typesBefore = w->nLithologyTypes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("column.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Lithology,Thickness (ft)\r\nSandstone,3\r\n");
    file.close();
    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(answerDialog<ParseTextFileWindow>([](ParseTextFileWindow *d) {
        d->PopupMenu2()->setCurrentIndex(1);
        d->PopupMenu3()->setCurrentIndex(2);
        d->PopupMenu17()->setCurrentIndex(d->PopupMenu17()->findText(QStringLiteral("ft")));
        d->PushButton1()->click();
    }));
    ASSERT_TRUE(w->FileParseColumn_Action());
    processEvents();
    ASSERT_EQ(w->nIntervals(), 1);
    ASSERT_EQ(w->nLithologyTypes(), typesBefore);
    EXPECT_EQ(w->section.units, QStringLiteral("ft"));
    EXPECT_EQ(p->PopupMenuUnits()->currentText(), QStringLiteral("ft"));
}
