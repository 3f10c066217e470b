// The section window's frame and controls, built through the real application:
// every accessor, the geometry at the design size and after a resize, the tab
// pages, the initial states, the focus order and the event bindings.

#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "support/ui_support.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTableView>

#include <functional>
#include <type_traits>

using testsupport::AppFixture;

namespace {

// Ties a control's name and class, both as text, to a call that fetches it. The class text must be
// spelled as Qt's meta-object reports it, namespace included, as in "toolkit::TabPanel", because
// it is later compared with className().
struct AccessorRow {
    const char *name;
    const char *className;
    // Widens the result to QWidget so that controls of different classes fit in one table. The
    // exact declared type is lost here, which is why ROW checks it at compile time, inside the
    // lambda, before returning.
    std::function<QWidget *(const Window1 *)> get;
};

// One row per control: its accessor must be declared with this class.
#define ROW(Class, Name)                                                                       \
    AccessorRow{#Name, #Class, [](const Window1 *w) -> QWidget * {                             \
                    static_assert(std::is_same_v<decltype(w->Name()), Class *>);               \
                    return w->Name();                                                          \
                }}

// Builds the rows on the first call and hands out the same vector by reference from then on. A new
// row also means raising both counts of 79 in the accessor test.
const std::vector<AccessorRow> &accessorTable()
{
    static const std::vector<AccessorRow> rows = {
        ROW(ColumnCanvas, Canvas1),
        ROW(toolkit::TabPanel, TabPanel1),
        ROW(QGroupBox, GroupBox1),
        ROW(QTableView, ListboxIntervals),
        ROW(QGroupBox, GroupBox2),
        ROW(QTableView, ListboxSamples),
        ROW(QGroupBox, GroupBox3),
        ROW(QLineEdit, TextFieldLongTop),
        ROW(QLineEdit, TextFieldLatTop),
        ROW(QLineEdit, TextFieldLongBase),
        ROW(QLineEdit, TextFieldLatBase),
        ROW(QComboBox, PopupMenuDay),
        ROW(QComboBox, PopupMenuMonth),
        ROW(QComboBox, PopupMenuYear),
        ROW(QLineEdit, TextFieldStrike),
        ROW(QLineEdit, TextFieldDip),
        ROW(QPlainTextEdit, TextArea1),
        ROW(QLabel, Label1),
        ROW(QLabel, Label2),
        ROW(QLabel, Label3),
        ROW(QLabel, Label4),
        ROW(QLabel, Label5),
        ROW(QLabel, Label6),
        ROW(QLabel, Label7),
        ROW(QLabel, Label8),
        ROW(QLabel, Label9),
        ROW(QLineEdit, TextFieldTime),
        ROW(QLabel, Label11),
        ROW(QLabel, Label12),
        ROW(QLabel, Label13),
        ROW(QPushButton, PushButtonUpDateInt),
        ROW(QLineEdit, TextFieldElev),
        ROW(QPushButton, BevelButton1),
        ROW(QComboBox, PopupMenuLith),
        ROW(QLabel, Label10),
        ROW(QLineEdit, TextFieldThick),
        ROW(QPushButton, BevelButton3),
        ROW(QPushButton, PushButtonCancel),
        ROW(QLabel, Label30),
        ROW(QComboBox, ComboBoxBasalContact),
        ROW(QLabel, Label31),
        ROW(QLabel, Label32),
        ROW(QComboBox, PopupMenuGSTop),
        ROW(QComboBox, PopupMenuGSbase),
        ROW(QLabel, Label33),
        ROW(QLineEdit, TextFieldName),
        ROW(QLineEdit, TextFieldVelocity),
        ROW(QLabel, LabelVelocity),
        ROW(QGroupBox, GroupBox4),
        ROW(QLineEdit, TextFieldLongSamp),
        ROW(QLineEdit, TextFieldLatSamp),
        ROW(QComboBox, PopupMenuDaySamp),
        ROW(QComboBox, PopupMenuMonthSamp),
        ROW(QComboBox, PopupMenuYearSamp),
        ROW(QLineEdit, TextFieldDistFromSectionBase),
        ROW(QPlainTextEdit, TextArea2),
        ROW(QLabel, Label14),
        ROW(QLabel, Label15),
        ROW(QLabel, Label18),
        ROW(QLabel, Label19),
        ROW(QLabel, Label20),
        ROW(QLabel, Label23),
        ROW(QLineEdit, TextFieldDistFromIntBase),
        ROW(QLabel, Label24),
        ROW(QLabel, Label25),
        ROW(QLabel, Label26),
        ROW(QPushButton, PushButtonUpDateSample),
        ROW(QPushButton, BevelButton2),
        ROW(QLabel, Label27),
        ROW(QLineEdit, TextFieldElevSamp),
        ROW(QLineEdit, TextFieldTimeSamp),
        ROW(QLineEdit, TextFieldSampID),
        ROW(QLabel, Label28),
        ROW(QComboBox, PopupMenuInterval),
        ROW(QLabel, Label29),
        ROW(QLabel, Label21),
        ROW(QPushButton, PushButtonRestore),
        ROW(QComboBox, ComboBoxSampleTypes),
        ROW(QScrollBar, ScrollBar1),
    };
    return rows;
}
#undef ROW

// A control's rectangle in window (content) coordinates.
QRect windowRect(const Window1 *w, const QWidget *c)
{
    // A control's own geometry() is relative to its parent, often a group box, so its top left
    // corner is mapped up to the central widget instead. mapTo() needs that widget to be an
    // ancestor of the control.
    return QRect(c->mapTo(w->centralWidget(), QPoint(0, 0)), c->size());
}

// Resizes the window so that its central widget gets the given size, as far as the window's
// minimum allows. The width is passed on unchanged, so the central widget is taken to span the
// full width of the window.
void resizeContent(Window1 *w, int width, int height)
{
    // The height of the window that does not belong to the content. It has to be measured before
    // the resize and added back, or the content would come out that much too short.
    const int bar = w->height() - w->centralWidget()->height();
    w->resize(width, height + bar);
    // Lets pending layout events run, so that callers read the new rectangles and not the old
    // ones.
    QApplication::processEvents();
}

// Gives each test the front window of the running application. The pointer is borrowed: the
// fixture does not delete it.
class WindowLayoutTest : public AppFixture {
protected:
    Window1 *w = nullptr;
    void SetUp() override
    {
        // The base class sets up first, and the window is asked for after that.
        AppFixture::SetUp();
        w = frontWindow();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use w
        // without checking it again.
        ASSERT_NE(w, nullptr);
    }
};

} // namespace

// Checks each control by several routes that must agree: the accessor, the object name, the
// run-time class and the lookup by name through control().
TEST_F(WindowLayoutTest, EveryAccessorReturnsItsNamedControlAsItsClass)
{
    const auto &table = accessorTable();
    // Together with the count of distinct names after the loop, this rules out a repeated row: a
    // table of 79 with one name twice would leave 78 in the set.
    ASSERT_EQ(table.size(), 79u);
    QSet<QString> names;
    for (const AccessorRow &row : table) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        names.insert(name);
        QWidget *c = row.get(w);
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->objectName(), name);
        // Looks at the class of the object itself, whereas the static_assert in ROW sees the
        // accessor's declared type. A subclass with its own meta-object behind a QComboBox pointer
        // would pass there and fail here.
        EXPECT_STREQ(c->metaObject()->className(), row.className);
        // A second call must give the same object, so an accessor may not build a control anew.
        EXPECT_EQ(row.get(w), c);
        EXPECT_EQ(w->control(name), c);
        EXPECT_EQ(c->window(), w);
    }
    EXPECT_EQ(names.size(), 79);
    // A name that no control bears gives null rather than some other control. Label16 is one of
    // the gaps in the label numbering.
    EXPECT_EQ(w->control(QStringLiteral("Label16")), nullptr);
}

TEST_F(WindowLayoutTest, ControlsStandAtTheirPlacesAndFollowTheWindowsEdges)
{
    // One control's rectangle in content coordinates at two window sizes. Between them the content
    // grows by 320 in width and 240 in height, so each difference shows which edges the control
    // follows.
    struct Place {
        const char *name;
        QRect design;  // content 880 x 660
        QRect resized; // content 1200 x 900
    };
    // Canvas1 grows both ways, 444 to 764 and 620 to 860. TabPanel1 keeps its width of 376, moves
    // right by 320 and grows by 240. GroupBox2 keeps its size and moves down from 353 to 593,
    // while TextArea1 takes up the extra height, 141 to 381, so that the buttons below it can move
    // down with the edge.
    const Place places[] = {
        {"Canvas1", {20, 20, 444, 620}, {20, 20, 764, 860}},
        {"ScrollBar1", {464, 20, 15, 620}, {784, 20, 15, 860}},
        {"TabPanel1", {484, 2, 376, 640}, {804, 2, 376, 880}},
        {"GroupBox1", {485, 40, 374, 301}, {805, 40, 374, 541}},
        {"ListboxIntervals", {486, 57, 372, 283}, {806, 57, 372, 523}},
        {"GroupBox2", {485, 353, 374, 290}, {805, 593, 374, 290}},
        {"ListboxSamples", {486, 370, 372, 272}, {806, 610, 372, 272}},
        {"GroupBox3", {492, 40, 361, 595}, {812, 40, 361, 835}},
        {"TextFieldLongTop", {577, 122, 100, 22}, {897, 122, 100, 22}},
        {"TextFieldDip", {733, 255, 100, 22}, {1053, 255, 100, 22}},
        {"TextArea1", {512, 447, 321, 141}, {832, 447, 321, 381}},
        {"BevelButton3", {688, 288, 145, 22}, {1008, 288, 145, 22}},
        {"PushButtonCancel", {512, 600, 80, 20}, {832, 840, 80, 20}},
        {"PushButtonUpDateInt", {715, 600, 120, 20}, {1035, 840, 120, 20}},
        {"TextFieldName", {577, 64, 256, 22}, {897, 64, 256, 22}},
        {"GroupBox4", {492, 40, 361, 595}, {812, 40, 361, 835}},
        {"PopupMenuInterval", {760, 78, 80, 20}, {1080, 78, 80, 20}},
        {"Label21", {506, 210, 229, 20}, {826, 210, 229, 20}},
        {"TextArea2", {512, 341, 328, 247}, {832, 341, 328, 487}},
        {"PushButtonRestore", {512, 600, 80, 20}, {832, 840, 80, 20}},
        {"PushButtonUpDateSample", {717, 600, 120, 20}, {1037, 840, 120, 20}},
    };
    // Compares position and size for the whole table. It does not switch pages, so controls on
    // pages that are not showing are measured as well, and a resize has to reach them too.
    auto check = [&](bool resized) {
        for (const Place &p : places) {
            SCOPED_TRACE(p.name);
            const QWidget *c = w->control(QString::fromLatin1(p.name));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(windowRect(w, c), resized ? p.resized : p.design);
        }
    };

    EXPECT_EQ(w->centralWidget()->size(), QSize(880, 660));
    check(false);
    resizeContent(w, 1200, 900);
    // Fatal, since the resized rectangles mean nothing unless the content really reached 1200 x
    // 900.
    ASSERT_EQ(w->centralWidget()->size(), QSize(1200, 900));
    check(true);
    // Back to the smallest size: everything returns to its design place.
    resizeContent(w, 880, 660);
    // Growing and shrinking must cancel out exactly; a layout that drifted a little with each
    // resize would fail here.
    check(false);
    // The window cannot be made smaller than its design size.
    resizeContent(w, 600, 400);
    // The request for 600 x 400 is held at the minimum, so the content stays at 880 x 660.
    EXPECT_EQ(w->centralWidget()->size(), QSize(880, 660));
}

// Switches pages from code and then through the tab bar, and checks after each change that the
// group boxes shown are those of the current page.
TEST_F(WindowLayoutTest, TabPanelShowsOnePageAtATime)
{
    toolkit::TabPanel *tabs = w->TabPanel1();
    ASSERT_EQ(tabs->pageCount(), 3);
    EXPECT_EQ(tabs->pageCaption(0), QStringLiteral("Data"));
    EXPECT_EQ(tabs->pageCaption(1), QStringLiteral("Interval Details"));
    EXPECT_EQ(tabs->pageCaption(2), QStringLiteral("Sample Details"));
    EXPECT_EQ(tabs->value(), 0);

    QWidget *boxes[] = {w->GroupBox1(), w->GroupBox2(), w->GroupBox3(), w->GroupBox4()};
    // Runs parallel to boxes: the first two group boxes share page 0, the others have pages 1 and
    // 2 to themselves.
    const int pageOf[] = {0, 0, 1, 2};
    // Page 0 comes twice, so that setting the page already showing and returning to an earlier one
    // are both covered.
    for (int page : {0, 1, 2, 0}) {
        SCOPED_TRACE(page);
        tabs->setValue(page);
        EXPECT_EQ(tabs->value(), page);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(boxes[b]->isVisible(), pageOf[b] == page) << boxes[b]->objectName().toStdString();
        // The canvas and the panel itself belong to no page and must stay in view throughout.
        EXPECT_TRUE(w->Canvas1()->isVisible());
        EXPECT_TRUE(tabs->isVisible());
    }
    // A user's click on a tab changes the page the same way.
    tabs->tabBar()->setCurrentIndex(2);
    // setValue() was not called this time, so the panel has to take its value from the tab bar.
    EXPECT_EQ(tabs->value(), 2);
    EXPECT_TRUE(w->GroupBox4()->isVisible());
    EXPECT_FALSE(w->GroupBox1()->isVisible());
}

TEST_F(WindowLayoutTest, NewWindowStartsInItsInitialState)
{
    // Frame.
    EXPECT_EQ(w->windowFlags() & Qt::WindowMinMaxButtonsHint, Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowFullscreenButtonHint);

    // Hidden when built.
    for (QWidget *c : {static_cast<QWidget *>(w->PushButtonCancel()), static_cast<QWidget *>(w->ScrollBar1()),
                       static_cast<QWidget *>(w->TextFieldVelocity()), static_cast<QWidget *>(w->LabelVelocity()),
                       static_cast<QWidget *>(w->PushButtonRestore())})
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    EXPECT_FALSE(w->PushButtonRestore()->isEnabled());
    EXPECT_FALSE(w->BevelButton1()->isEnabled());
    EXPECT_FALSE(w->BevelButton2()->isEnabled());
    EXPECT_TRUE(w->BevelButton3()->isEnabled());
    // isHidden() reads the control's own state, while isVisible() would also be false for a
    // control whose page is not showing. This button lies on page 1 and the window opens on page
    // 0, so isVisible() could not tell the two cases apart.
    EXPECT_FALSE(w->PushButtonUpDateInt()->isHidden());

    // The scroll bar.
    QScrollBar *bar = w->ScrollBar1();
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    // The bar starts at its maximum, not at zero.
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 20);
    // With tracking on, valueChanged is emitted while the slider is being dragged and not just
    // when it is let go.
    EXPECT_TRUE(bar->hasTracking());

    // Captions.
    EXPECT_EQ(w->GroupBox1()->title(), QStringLiteral("Intervals (base to top)"));
    EXPECT_EQ(w->GroupBox2()->title(), QStringLiteral("Samples"));
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval"));
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample"));
    EXPECT_TRUE(w->GroupBox3()->font().bold());
    // Qt passes a parent's font on to its children, so a field inside the bold group box needs a
    // font of its own to stay regular.
    EXPECT_FALSE(w->TextFieldLongTop()->font().bold());
    EXPECT_EQ(w->PushButtonUpDateInt()->text(), QStringLiteral("Update Interval"));
    EXPECT_EQ(w->PushButtonUpDateSample()->text(), QStringLiteral("Update Sample"));
    EXPECT_EQ(w->BevelButton3()->text(), QStringLiteral("Calculate Thickness"));
    EXPECT_EQ(w->Label21()->text(), QStringLiteral("Distance of sample above base of..."));
    EXPECT_EQ(w->LabelVelocity()->text(), QStringLiteral("Sonic Velocity:"));
    // Tests the one flag, so the vertical alignment is left open.
    EXPECT_TRUE(w->LabelVelocity()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(w->Label1()->alignment() & Qt::AlignHCenter);

    // Pop-up rows.
    struct Rows { QComboBox *menu; int count; int selected; bool editable; };
    // An index of -1 is Qt's value for no selection, which goes with the menus that start without
    // rows. The day and month menus come filled and start on their first row.
    const Rows rows[] = {
        {w->PopupMenuDay(), 31, 0, false},      {w->PopupMenuMonth(), 12, 0, false},
        {w->PopupMenuYear(), 0, -1, false},     {w->PopupMenuDaySamp(), 31, 0, false},
        {w->PopupMenuMonthSamp(), 12, 0, false}, {w->PopupMenuYearSamp(), 0, -1, false},
        {w->PopupMenuLith(), 0, -1, false},     {w->PopupMenuGSTop(), 0, -1, false},
        {w->PopupMenuGSbase(), 0, -1, false},   {w->PopupMenuInterval(), 0, -1, false},
        {w->ComboBoxSampleTypes(), 0, -1, true},
    };
    for (const Rows &r : rows) {
        SCOPED_TRACE(r.menu->objectName().toStdString());
        EXPECT_EQ(r.menu->count(), r.count);
        EXPECT_EQ(r.menu->currentIndex(), r.selected);
        EXPECT_EQ(r.menu->isEditable(), r.editable);
    }
    // Rows count from 0, so row 30 holds day 31.
    EXPECT_EQ(w->PopupMenuDay()->itemText(30), QStringLiteral("31"));
    EXPECT_EQ(w->PopupMenuMonth()->itemText(0), QStringLiteral("1"));
    // This combo box is left out of the table above, so neither its row count nor its selection is
    // fixed here.
    EXPECT_TRUE(w->ComboBoxBasalContact()->isEditable());

    // Text fields and areas empty; the areas take Tab as a move of the focus.
    EXPECT_TRUE(w->TextFieldLongTop()->text().isEmpty());
    EXPECT_TRUE(w->TextArea1()->toPlainText().isEmpty());
    EXPECT_TRUE(w->TextArea1()->tabChangesFocus());
    EXPECT_TRUE(w->TextArea2()->tabChangesFocus());
}

// Checks both lists against one description each: headings, column widths, selection and header
// behaviour, before any record is added.
TEST_F(WindowLayoutTest, ListsStartEmptyUnderTheirHeadings)
{
    struct List {
        QTableView *view;
        QStringList headings;
        // Column widths as percentages of the inner width, one for each heading; in both lists
        // they add up to 100.
        std::vector<int> percents;
        QAbstractItemView::SelectionMode mode;
        QHeaderView::ResizeMode resize;
    };
    const List lists[] = {
        {w->ListboxIntervals(),
         {"#", "Thickness", "Cumm. Thick.", "Lithology"},
         {10, 25, 25, 40},
         QAbstractItemView::SingleSelection,
         QHeaderView::Interactive},
        {w->ListboxSamples(),
         {"#", "ID", "Int.", "Above Base", "Type"},
         {10, 20, 10, 20, 40},
         QAbstractItemView::SingleSelection,
         QHeaderView::Fixed},
    };
    for (const List &l : lists) {
        SCOPED_TRACE(l.view->objectName().toStdString());
        sectionlists::RecordListModel *model = sectionlists::recordListModel(l.view);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->headings(), l.headings);
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_EQ(l.view->selectionMode(), l.mode);
        EXPECT_EQ(l.view->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_FALSE(l.view->isSortingEnabled());
        EXPECT_EQ(l.view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(l.view->horizontalHeader()->sectionResizeMode(0), l.resize);
        // The frame takes its width from both sides before the percentages apply. At 372 wide with
        // a frame of 1 the inner width is 370, so a 10 percent column is 37 and a 25 percent
        // column 92.5, which the tolerance of 1 lets round either way.
        const int inner = l.view->width() - 2 * l.view->frameWidth();
        // The last column is not measured. Writing c + 1 < size() avoids subtracting from an
        // unsigned size, which would wrap round if the list were empty.
        for (size_t c = 0; c + 1 < l.percents.size(); ++c)
            EXPECT_NEAR(l.view->columnWidth(int(c)), inner * l.percents[c] / 100.0, 1.0) << c;
        EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    }
}

// Compares the controls of each group box pair by pair, then checks how the canvas, the scroll bar
// and the tab panel stand side by side.
TEST_F(WindowLayoutTest, NothingOverlapsButWhatTheDesignOverlaps)
{
    // Within each group box the captions stand beside their fields; these two
    // captions reach a pixel or two under their pop-ups by design.
    const QSet<QString> designOverlaps = {QStringLiteral("Label30+ComboBoxBasalContact"),
                                          QStringLiteral("Label32+PopupMenuGSbase")};
    for (QGroupBox *box : {w->GroupBox1(), w->GroupBox2(), w->GroupBox3(), w->GroupBox4()}) {
        // Direct children share the box's coordinate system, so their geometry() rectangles can be
        // compared without mapping.
        const QList<QWidget *> children = box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QList<QWidget *> controls;
        // Keeps the children that the window knows by name and drops helper widgets that Qt or the
        // toolkit may add.
        for (QWidget *c : children)
            if (w->control(c->objectName()) == c)
                controls << c;
        for (QWidget *c : controls)
            EXPECT_TRUE(box->rect().contains(c->geometry())) << c->objectName().toStdString();
        // Starting j at i + 1 visits each pair once and never compares a control with itself.
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                // The names are joined in child order, so an entry in designOverlaps has to be
                // written in that order too; the reverse would not be found.
                const QString pair = controls[i]->objectName() + QLatin1Char('+') + controls[j]->objectName();
                if (controls[i]->geometry().intersects(controls[j]->geometry())) {
                    EXPECT_TRUE(designOverlaps.contains(pair)) << pair.toStdString();
                }
            }
    }
    // Guards the loop above against passing merely because the box was nearly empty.
    EXPECT_EQ(w->GroupBox3()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size() >= 41, true);
    const QRect canvas = windowRect(w, w->Canvas1());
    const QRect bar = windowRect(w, w->ScrollBar1());
    const QRect tabs = windowRect(w, w->TabPanel1());
    EXPECT_FALSE(canvas.intersects(bar));
    EXPECT_FALSE(bar.intersects(tabs));
    // QRect::right() is the last pixel inside the rectangle, left + width - 1. At the design size
    // that is 20 + 444 - 1 = 463, so the bar begins at 464 with no gap.
    EXPECT_EQ(canvas.right() + 1, bar.left());
    // The bar covers 464 to 478 and the panel begins at 484, which leaves the 5 pixels from 479 to
    // 483.
    EXPECT_EQ(tabs.left() - (bar.right() + 1), 5);
}

// Walks Qt's focus chain once round from the canvas and records the named controls that Tab can
// reach.
TEST_F(WindowLayoutTest, FocusRunsInTheDesignOrder)
{
    // The whole window as one chain: the canvas, the tab panel, the controls
    // of its pages by page and focus index, and the scroll bar last.
    EXPECT_EQ(w->Canvas1()->focusPolicy(), Qt::StrongFocus);
    QStringList chain;
    const QWidget *c = w->Canvas1();
    // The limit ends the walk if the chain never comes back to the canvas, so a broken chain fails
    // the comparison and does not hang the test.
    for (int guard = 0; guard < 1000; ++guard) {
        // Widgets that do not take focus by Tab are also links in the chain, so they are passed
        // over here.
        if (c->focusPolicy() & Qt::TabFocus) {
            // Within the panel it is the inner tab bar that takes the focus, so it is recorded
            // under the panel's name.
            if (c == w->TabPanel1()->tabBar())
                chain << QStringLiteral("TabPanel1");
            else if (w->control(c->objectName()) == c)
                chain << c->objectName();
        }
        // The chain includes hidden and disabled widgets, so one walk covers all the pages. That
        // is why PushButtonCancel, hidden at the start, and BevelButton1, disabled at the start,
        // appear in the expected list.
        c = c->nextInFocusChain();
        if (c == w->Canvas1())
            break;
    }
    const QStringList expected = {
        "Canvas1", "TabPanel1", "ListboxIntervals", "ListboxSamples",
        // GroupBox3
        "TextFieldLongTop", "TextFieldLatTop", "TextFieldLongBase", "TextFieldLatBase", "TextFieldElev",
        "TextFieldTime", "PopupMenuDay", "PopupMenuMonth", "PopupMenuYear", "TextFieldStrike", "TextFieldDip",
        "TextFieldThick", "BevelButton3", "PopupMenuLith", "TextArea1", "PushButtonUpDateInt", "BevelButton1",
        "PushButtonCancel", "ComboBoxBasalContact", "PopupMenuGSTop", "PopupMenuGSbase", "TextFieldName",
        "TextFieldVelocity",
        // GroupBox4
        "TextFieldSampID", "PopupMenuInterval", "TextFieldLongSamp", "TextFieldLatSamp", "TextFieldElevSamp",
        "TextFieldTimeSamp", "PopupMenuDaySamp", "PopupMenuMonthSamp", "PopupMenuYearSamp",
        "TextFieldDistFromSectionBase", "TextFieldDistFromIntBase", "ComboBoxSampleTypes", "TextArea2",
        "PushButtonUpDateSample", "BevelButton2", "PushButtonRestore",
        "ScrollBar1"};
    EXPECT_EQ(chain, expected) << chain.join(QLatin1Char(' ')).toStdString();
}

// Probes the connections by removing them, so the window no longer responds to these signals
// afterwards. A sender and signal may be listed once, since a second try would find nothing left.
TEST_F(WindowLayoutTest, HandlersAreBoundToTheirControlsOnly)
{
    // Disconnecting reports whether a connection to the window existed.
    struct Binding { QObject *sender; const char *signal; bool bound; };
    // The lists signal through their selection models, not through the views. The signatures must
    // match the signals exactly: a misspelt one makes disconnect() return false, which in a row
    // expecting false would look like a pass.
    const Binding bindings[] = {
        {w->TabPanel1(), SIGNAL(changed(int)), true},
        {w->ListboxIntervals()->selectionModel(), SIGNAL(selectionChanged(QItemSelection,QItemSelection)), true},
        {w->ListboxSamples()->selectionModel(), SIGNAL(selectionChanged(QItemSelection,QItemSelection)), true},
        {w->PushButtonUpDateInt(), SIGNAL(clicked(bool)), true},
        {w->PopupMenuLith(), SIGNAL(activated(int)), true},
        {w->BevelButton3(), SIGNAL(clicked(bool)), true},
        {w->PushButtonCancel(), SIGNAL(clicked(bool)), true},
        {w->TextFieldDistFromIntBase(), SIGNAL(textEdited(QString)), true},
        {w->PushButtonUpDateSample(), SIGNAL(clicked(bool)), true},
        {w->PopupMenuInterval(), SIGNAL(activated(int)), true},
        {w->PushButtonRestore(), SIGNAL(clicked(bool)), true},
        {w->ScrollBar1(), SIGNAL(valueChanged(int)), true},
        // Controls without a handler.
        {w->BevelButton1(), SIGNAL(clicked(bool)), false},
        {w->TextFieldElev(), SIGNAL(textEdited(QString)), false},
        {w->PopupMenuDay(), SIGNAL(activated(int)), false},
        {w->PopupMenuGSTop(), SIGNAL(activated(int)), false},
        {w->ComboBoxBasalContact(), SIGNAL(activated(int)), false},
        {w->TextFieldDistFromSectionBase(), SIGNAL(textEdited(QString)), false},
    };
    // A null method matches any slot or functor connected with the window as receiver or context,
    // so the test need not know the handlers' names.
    for (const Binding &b : bindings)
        EXPECT_EQ(QObject::disconnect(b.sender, b.signal, w, nullptr), b.bound)
            << b.sender->objectName().toStdString() << " " << b.signal;
}

// Counts the clicks each button emits while keys are sent to a text field, which shows that the
// current page decides which button Return presses.
TEST_F(WindowLayoutTest, ReturnPressesThePagesUpdateButtonAndEscapeAVisibleCancel)
{
    int updates = 0, sampleUpdates = 0, cancels = 0;
    QObject::connect(w->PushButtonUpDateInt(), &QPushButton::clicked, [&] { ++updates; });
    QObject::connect(w->PushButtonUpDateSample(), &QPushButton::clicked, [&] { ++sampleUpdates; });
    QObject::connect(w->PushButtonCancel(), &QPushButton::clicked, [&] { ++cancels; });
    // sendEvent() delivers at once and does not take ownership, so the events can live on the
    // stack. processEvents() then runs whatever the key press has posted.
    auto press = [&](QWidget *target, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    };

    w->activateWindow();
    // The page has to change before setFocus(), because a field on a page that is not showing
    // cannot take the focus yet.
    w->TabPanel1()->setValue(1);
    w->TextFieldThick()->setFocus();
    // No interval is selected: the update says so.
    prompts().script.emplace_back(std::in_place_type<testsupport::ExpectMessage>,
                                  QStringLiteral("No interval is selected, so there is nothing to update. "
                                                 "Select the interval in the list or on the column, then "
                                                 "press Update Interval again."));
    // The expected message is queued before this press because it may come up before press()
    // returns.
    press(w->TextFieldThick(), Qt::Key_Return);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(sampleUpdates, 0);

    // Cancel hidden: Escape presses nothing.
    auto shortcut = [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w->TextFieldThick(), &down);
        QApplication::processEvents();
    };
    shortcut();
    EXPECT_EQ(cancels, 0);
    // Showing the button is the one change between the two Escape presses, so the count going from
    // 0 to 1 depends on its visibility alone.
    w->PushButtonCancel()->show();
    shortcut();
    EXPECT_EQ(cancels, 1);

    w->TabPanel1()->setValue(2);
    w->TextFieldSampID()->setFocus();
    // Key_Enter is the key on the number pad and Key_Return the main one, so between them the two
    // pages cover both.
    press(w->TextFieldSampID(), Qt::Key_Enter);
    EXPECT_EQ(sampleUpdates, 1);
    // Still 1 from the first page: Enter on the sample page must not reach the interval's button.
    EXPECT_EQ(updates, 1);
}

TEST_F(WindowLayoutTest, PositionFieldsTakeSignedDecimalsOnly)
{
    for (QLineEdit *field : {w->TextFieldLongSamp(), w->TextFieldLatSamp()}) {
        const QValidator *v = field->validator();
        ASSERT_NE(v, nullptr);
        // Anything but Invalid will do, because a line edit lets unfinished text stand while it is
        // being typed. An empty field and a lone "-" have to pass for that reason. The strings are
        // copies because validate() takes its text and position by non-const reference.
        for (QString ok : {"-123.4567891", "45", "", "-", "1e-05", "12,5"}) {
            int pos = 0;
            EXPECT_NE(v->validate(ok, pos), QValidator::Invalid) << ok.toStdString();
        }
        for (QString bad : {"12a", "N45", "1.2.3"}) {
            int pos = 0;
            EXPECT_EQ(v->validate(bad, pos), QValidator::Invalid) << bad.toStdString();
        }
    }
    // The interval's own longitude field takes free text; the rule covers the two sample fields
    // above.
    EXPECT_EQ(w->TextFieldLongTop()->validator(), nullptr);
}

TEST_F(WindowLayoutTest, RendersEachPageWithEveryControlShown)
{
    // Pictures for a person to look at (kept when BV_RENDER_DIR names a
    // folder), with the controls that start hidden shown as well.
    const QString dir = qEnvironmentVariable("BV_RENDER_DIR");
    // Indexed by page number, so the order must match the tabs: data, interval, sample.
    const QStringList files = {QStringLiteral("layout-data.png"), QStringLiteral("layout-interval.png"),
                               QStringLiteral("layout-sample.png")};
    w->ScrollBar1()->show();
    w->TextFieldVelocity()->show();
    w->LabelVelocity()->show();
    w->PushButtonCancel()->show();
    w->PushButtonRestore()->show();
    for (int page = 0; page < 3; ++page) {
        w->TabPanel1()->setValue(page);
        // Lets the page change and its layout settle before the picture is taken.
        QApplication::processEvents();
        const QPixmap shot = w->grab();
        // grab() gives a pixmap in device pixels while size() counts logical ones, so the two are
        // equal at a device pixel ratio of 1.
        ASSERT_EQ(shot.size(), w->size());
        // Without the variable the pages are still drawn and measured, but nothing is written. The
        // folder must already exist, since save() does not create it.
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(QDir(dir).filePath(files[page])));
        }
    }
}
