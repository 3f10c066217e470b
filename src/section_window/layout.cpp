// The section window's frame and its 79 controls.
//
// Every control is described by one row of a creation table: its class, its
// name, its container and page, its design rectangle in window coordinates at
// the design size 880 x 660, its locked sides, its place in the focus order,
// its caption and settings, and the window handler bound to its event. The
// three creation runs walk their tables in order; each control is created,
// registered under its name, given its settings and bound before the next.
//
// The tab panel draws only its tabs and pane: the group boxes of its pages
// are children of the window's content widget and stand at their own window
// coordinates, so every control lands exactly where its row says.

#include "section_window/window1.h"

#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "shell/main_menu_bar.h"
#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/control_builder.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace {

enum class Kind {
    Canvas,
    TabPanel,
    GroupBox,
    Listbox,
    TextField,
    TextArea,
    Label,
    PopupMenu,
    ComboBox,
    PushButton,
    BevelButton,
    ScrollBar,
};

// The event of a control that a window handler is bound to.
enum class Event {
    None,
    Canvas,       // paint, mouse, wheel and focus: forwarded by the canvas itself
    Change,       // tab panel page, list selection, pop-up row chosen
    Action,       // button pressed
    LostFocus,    // text field left
    TextChange,   // text field edited
    ValueChanged, // scroll bar moved
};

enum Flag : unsigned {
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Centred = 1u << 2,
    RightAligned = 1u << 3,
    DefaultButton = 1u << 4, // Return in the page's text fields presses it
    CancelButton = 1u << 5,  // Escape on the page presses it while it is shown
    Opaque = 1u << 6,
    DecimalDegrees = 1u << 7,  // signed decimal numbers only
    DayRows = 1u << 8,         // rows "1" to "31", the first selected
    MonthRows = 1u << 9,       // rows "1" to "12", the first selected
    FixedColumns = 1u << 11,   // the user cannot drag the headings' borders
    IntervalRows = 1u << 12,   // a list of the section's intervals
    SampleRows = 1u << 13,     // a list of the section's samples
    IntervalChoice = 1u << 14, // a blank row, then one row per interval
};

constexpr unsigned LT = toolkit::LockLeft | toolkit::LockTop;
constexpr unsigned LTR = LT | toolkit::LockRight;
constexpr unsigned LTRB = toolkit::LockAll;
constexpr unsigned LRB = toolkit::LockLeft | toolkit::LockRight | toolkit::LockBottom;
constexpr unsigned TRB = toolkit::LockTop | toolkit::LockRight | toolkit::LockBottom;
constexpr unsigned RB = toolkit::LockRight | toolkit::LockBottom;
constexpr unsigned LB = toolkit::LockLeft | toolkit::LockBottom;

// Hands the events of the object it watches to `take`, which says whether
// it took the event (then the object never sees it).
class EventHook : public QObject {
public:
    EventHook(QObject *parent, std::function<bool(QEvent *)> take)
        : QObject(parent)
        , take_(std::move(take))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return take_(event) || QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QEvent *)> take_;
};

// A text field's loss of the keyboard focus goes to `handler`. Leaving the
// window or opening the field's own context menu is no loss: the field keeps
// the focus within its window and gets it back.
EventHook *onFocusOut(QObject *field, std::function<void()> handler)
{
    return new EventHook(field, [handler = std::move(handler)](QEvent *event) {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                handler();
        }
        return false;
    });
}

// Escape that no control of the window took reaches the window itself and
// goes to `cancel`, which says whether it pressed anything. An open drop-down
// is a window of its own: it closes on Escape and keeps the key.
EventHook *onEscape(QObject *window, std::function<bool()> cancel)
{
    return new EventHook(window, [cancel = std::move(cancel)](QEvent *event) {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && cancel();
    });
}

QStringList numberRows(int last)
{
    QStringList rows;
    for (int i = 1; i <= last; ++i)
        rows << QString::number(i);
    return rows;
}

} // namespace

struct Window1::ControlEntry {
    Kind kind;
    const char *name;
    const char *parent; // "" for the window itself
    int page;           // page of TabPanel1 counted from 1; 0 for none
    int left, top, width, height;
    unsigned anchors;
    int tabIndex;        // within the container
    const char *text;    // caption; TAB-separated tab captions or list headings
    unsigned flags = 0;
    Event event = Event::None;
    void (Window1::*handler)() = nullptr;
    const char *widths = ""; // list columns, percent of the list's width
};

// ---- the creation tables ------------------------------------------------------

// clang-format off
static const Window1::ControlEntry kControls0[] = {
    {Kind::Canvas,    "Canvas1",          "",          0,  20,  20, 444, 620, LTRB, 0, "", 0, Event::Canvas},
    {Kind::TabPanel,  "TabPanel1",        "",          0, 484,   2, 376, 640, TRB,  1, "Data\tInterval Details\tSample Details",
                                                                                           0, Event::Change, &Window1::TabPanel1_Change},
    {Kind::GroupBox,  "GroupBox1",        "TabPanel1", 1, 485,  40, 374, 301, LTRB, 0, "Intervals (base to top)"},
    {Kind::Listbox,   "ListboxIntervals", "GroupBox1", 1, 486,  57, 372, 283, LTRB, 0, "#\tThickness\tCumm. Thick.\tLithology",
                                                                                           IntervalRows, Event::Change, &Window1::ListboxIntervals_Change, "10,25,25,40"},
    {Kind::GroupBox,  "GroupBox2",        "TabPanel1", 1, 485, 353, 374, 290, LRB,  1, "Samples"},
    {Kind::Listbox,   "ListboxSamples",   "GroupBox2", 1, 486, 370, 372, 272, LTRB, 0, "#\tID\tInt.\tAbove Base\tType",
                                                                                           FixedColumns | SampleRows, Event::Change, &Window1::ListboxSamples_Change, "10,20,10,20,40"},
    {Kind::GroupBox,  "GroupBox3",        "TabPanel1", 2, 492,  40, 361, 595, LTRB, 0, "Interval"},
    {Kind::TextField, "TextFieldLongTop", "GroupBox3", 2, 577, 122, 100,  22, LT,   0, ""},
    {Kind::TextField, "TextFieldLatTop",  "GroupBox3", 2, 733, 122, 100,  22, LT,   1, ""},
    {Kind::TextField, "TextFieldLongBase","GroupBox3", 2, 577, 156, 100,  22, LT,   2, ""},
    {Kind::TextField, "TextFieldLatBase", "GroupBox3", 2, 733, 157, 100,  22, LT,   3, ""},
    {Kind::PopupMenu, "PopupMenuDay",     "GroupBox3", 2, 538, 223,  65,  20, LT,   6, "", DayRows},
    {Kind::PopupMenu, "PopupMenuMonth",   "GroupBox3", 2, 658, 223,  65,  20, LT,   7, "", MonthRows},
    {Kind::PopupMenu, "PopupMenuYear",    "GroupBox3", 2, 768, 223,  65,  20, LT,   8, ""},
    {Kind::TextField, "TextFieldStrike",  "GroupBox3", 2, 576, 256, 100,  22, LT,   9, ""},
    {Kind::TextField, "TextFieldDip",     "GroupBox3", 2, 733, 255, 100,  22, LT,  10, ""},
    {Kind::TextArea,  "TextArea1",        "GroupBox3", 2, 512, 447, 321, 141, LTRB,14, ""},
    {Kind::Label,     "Label1",           "GroupBox3", 2, 576,  97, 100,  20, LT,  15, "Longitude", Centred},
    {Kind::Label,     "Label2",           "GroupBox3", 2, 733,  97, 100,  20, LT,  16, "Latitude", Centred},
    {Kind::Label,     "Label3",           "GroupBox3", 2, 506, 123,  42,  20, LT,  17, "Top:"},
    {Kind::Label,     "Label4",           "GroupBox3", 2, 506, 157,  42,  20, LT,  18, "Base:"},
    {Kind::Label,     "Label5",           "GroupBox3", 2, 506, 223,  31,  20, LT,  19, "Day"},
    {Kind::Label,     "Label6",           "GroupBox3", 2, 615, 223,  42,  20, LT,  20, "Mon."},
    {Kind::Label,     "Label7",           "GroupBox3", 2, 733, 223,  30,  20, LT,  21, "Year"},
    {Kind::Label,     "Label8",           "GroupBox3", 2, 506, 256,  42,  20, LT,  22, "Strike:"},
    {Kind::Label,     "Label9",           "GroupBox3", 2, 688, 255,  42,  20, LT,  23, "Dip:"},
    {Kind::TextField, "TextFieldTime",    "GroupBox3", 2, 733, 192, 100,  22, LT,   5, ""},
    {Kind::Label,     "Label11",          "GroupBox3", 2, 688, 191,  42,  20, LT,  24, "Time:"},
    {Kind::Label,     "Label12",          "GroupBox3", 2, 506, 322,  69,  20, LT,  25, "Lithology:"},
    {Kind::Label,     "Label13",          "GroupBox3", 2, 506, 415,  69,  20, LT,  26, "Notes:"},
};

static const Window1::ControlEntry kControls1[] = {
    {Kind::PushButton, "PushButtonUpDateInt", "GroupBox3", 2, 715, 600, 120, 20, RB, 27, "Update Interval",
                                                                                 DefaultButton, Event::Action, &Window1::PushButtonUpDateInt_Action},
    {Kind::TextField,  "TextFieldElev",       "GroupBox3", 2, 576, 192, 100, 22, LT,  4, ""},
    {Kind::BevelButton,"BevelButton1",        "GroupBox3", 2, 506, 192,  65, 22, LT, 28, "Elevation", Disabled},
    {Kind::PopupMenu,  "PopupMenuLith",       "GroupBox3", 2, 604, 322, 229, 20, LT, 13, "",
                                                                                 0, Event::Change, &Window1::PopupMenuLith_Change},
    {Kind::Label,      "Label10",             "GroupBox3", 2, 506, 287,  68, 20, LT, 32, "Thickness:"},
    {Kind::TextField,  "TextFieldThick",      "GroupBox3", 2, 576, 288, 100, 22, LT, 11, ""},
    {Kind::BevelButton,"BevelButton3",        "GroupBox3", 2, 688, 288, 145, 22, LTR,12, "Calculate Thickness",
                                                                                 0, Event::Action, &Window1::BevelButton3_Action},
    {Kind::PushButton, "PushButtonCancel",    "GroupBox3", 2, 512, 600,  80, 20, LB, 33, "Cancel",
                                                                                 Hidden | CancelButton, Event::Action, &Window1::PushButtonCancel_Action},
    {Kind::Label,      "Label30",             "GroupBox3", 2, 506, 354, 100, 20, LT, 34, "Basal contact:"},
    {Kind::ComboBox,   "ComboBoxBasalContact","GroupBox3", 2, 604, 353, 229, 20, LT, 35, ""},
    {Kind::Label,      "Label31",             "GroupBox3", 2, 506, 384,  96, 20, LT, 36, "Grain size, Top:"},
    {Kind::Label,      "Label32",             "GroupBox3", 2, 710, 384,  39, 20, LT, 37, "Base:"},
    {Kind::PopupMenu,  "PopupMenuGSTop",      "GroupBox3", 2, 604, 386,  85, 20, LT, 38, ""},
    {Kind::PopupMenu,  "PopupMenuGSbase",     "GroupBox3", 2, 748, 385,  85, 20, LT, 39, ""},
    {Kind::Label,      "Label33",             "GroupBox3", 2, 506,  65,  68, 20, LT, 40, "Formation:", Opaque},
    {Kind::TextField,  "TextFieldName",       "GroupBox3", 2, 577,  64, 256, 22, LT, 41, "", Opaque},
    {Kind::TextField,  "TextFieldVelocity",   "GroupBox3", 2, 748, 414,  86, 22, LT, 42, "", Hidden | Opaque},
    {Kind::Label,      "LabelVelocity",       "GroupBox3", 2, 655, 415,  90, 20, LT, 43, "Sonic Velocity:", Hidden | RightAligned | Opaque},
    {Kind::GroupBox,   "GroupBox4",           "TabPanel1", 3, 492,  40, 361, 595, LTRB, 0, "Sample"},
    {Kind::TextField,  "TextFieldLongSamp",   "GroupBox4", 3, 576, 110, 100, 22, LT,  2, "", DecimalDegrees},
    {Kind::TextField,  "TextFieldLatSamp",    "GroupBox4", 3, 740, 110, 100, 22, LT,  3, "", DecimalDegrees},
    {Kind::PopupMenu,  "PopupMenuDaySamp",    "GroupBox4", 3, 538, 178,  65, 20, LT,  6, "", DayRows},
    {Kind::PopupMenu,  "PopupMenuMonthSamp",  "GroupBox4", 3, 658, 178,  65, 20, LT,  7, "", MonthRows},
    {Kind::PopupMenu,  "PopupMenuYearSamp",   "GroupBox4", 3, 775, 178,  65, 20, LT,  8, ""},
    {Kind::TextField,  "TextFieldDistFromSectionBase", "GroupBox4", 3, 576, 242, 100, 22, LT, 9, "",
                                                                                 0, Event::LostFocus, &Window1::TextFieldDistFromSectionBase_LostFocus},
    {Kind::TextArea,   "TextArea2",           "GroupBox4", 3, 512, 341, 328, 247, LTRB, 12, ""},
    {Kind::Label,      "Label14",             "GroupBox4", 3, 506, 111,  64, 20, LT, 13, "Longitude"},
    {Kind::Label,      "Label15",             "GroupBox4", 3, 683, 110,  56, 20, LT, 14, "Latitude", Centred},
    {Kind::Label,      "Label18",             "GroupBox4", 3, 506, 176,  31, 20, LT, 15, "Day"},
    {Kind::Label,      "Label19",             "GroupBox4", 3, 615, 176,  42, 20, LT, 16, "Mon."},
};

static const Window1::ControlEntry kControls2[] = {
    {Kind::Label,      "Label20",             "GroupBox4", 3, 740, 176,  32, 20, LT, 17, "Year"},
    {Kind::Label,      "Label23",             "GroupBox4", 3, 506, 242,  68, 20, LT, 18, "Section:"},
    {Kind::TextField,  "TextFieldDistFromIntBase", "GroupBox4", 3, 740, 242, 100, 22, LT, 10, "",
                                                                                 0, Event::TextChange, &Window1::TextFieldDistFromIntBase_TextChange},
    {Kind::Label,      "Label24",             "GroupBox4", 3, 684, 242,  53, 20, LT, 19, "Interval:"},
    {Kind::Label,      "Label25",             "GroupBox4", 3, 506, 277,  69, 20, LT, 20, "Type:"},
    {Kind::Label,      "Label26",             "GroupBox4", 3, 506, 309,  69, 20, LT, 21, "Notes:"},
    {Kind::PushButton, "PushButtonUpDateSample", "GroupBox4", 3, 717, 600, 120, 20, RB, 22, "Update Sample",
                                                                                 DefaultButton, Event::Action, &Window1::PushButtonUpDateSample_Action},
    {Kind::BevelButton,"BevelButton2",        "GroupBox4", 3, 506, 143,  65, 22, LT, 23, "Elevation", Disabled},
    {Kind::Label,      "Label27",             "GroupBox4", 3, 695, 142,  42, 20, LT, 24, "Time:"},
    {Kind::TextField,  "TextFieldElevSamp",   "GroupBox4", 3, 576, 143, 100, 22, LT,  4, ""},
    {Kind::TextField,  "TextFieldTimeSamp",   "GroupBox4", 3, 740, 143, 100, 22, LT,  5, ""},
    {Kind::TextField,  "TextFieldSampID",     "GroupBox4", 3, 576,  76, 100, 22, LT,  0, ""},
    {Kind::Label,      "Label28",             "GroupBox4", 3, 506,  77,  57, 20, LT, 25, "ID:"},
    {Kind::PopupMenu,  "PopupMenuInterval",   "GroupBox4", 3, 760,  78,  80, 20, LT,  1, "",
                                                                                 IntervalChoice, Event::Change, &Window1::PopupMenuInterval_Change},
    {Kind::Label,      "Label29",             "GroupBox4", 3, 703,  77,  53, 20, LT, 26, "Interval:"},
    {Kind::Label,      "Label21",             "GroupBox4", 3, 506, 210, 229, 20, LT, 27, "Distance of sample above base of..."},
    {Kind::PushButton, "PushButtonRestore",   "GroupBox4", 3, 512, 600,  80, 20, LB, 28, "Restore",
                                                                                 Hidden | Disabled, Event::Action, &Window1::PushButtonRestore_Action},
    {Kind::ComboBox,   "ComboBoxSampleTypes", "GroupBox4", 3, 576, 277, 264, 20, LT, 11, ""},
    {Kind::ScrollBar,  "ScrollBar1",          "",          0, 464,  20,  15, 620, TRB, 2, "",
                                                                                 Hidden, Event::ValueChanged, &Window1::ScrollBar1_ValueChanged},
};
// clang-format on

// ---- the frame --------------------------------------------------------------------

void Window1::Layout()
{
    mainMenuBar().installOn(this);
    setWindowTitle(QStringLiteral("Untitled"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The design sizes are those of the content area: a menu bar drawn inside
    // the window adds its height.
    int bar = 0;
    if (QMenuBar *mb = qobject_cast<QMenuBar *>(menuWidget()); mb && !mb->isNativeMenuBar())
        bar = mb->heightForWidth(880) > 0 ? mb->heightForWidth(880) : mb->sizeHint().height();
    setMinimumSize(880, 660 + bar);
    setMaximumSize(5000, 32000 + bar);
    resize(880, 660 + bar);
}

void Window1::CreateControls()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);
    content->resize(880, 660);
    anchors_ = new toolkit::AnchoredLayout(content);

    CreateControls0();
    CreateControls1();
    CreateControls2();

    setUpFocusOrder();
    setUpPageButtons();
    anchors_->apply();
}

void Window1::CreateControls0() { createControls(std::begin(kControls0), std::end(kControls0)); }

void Window1::CreateControls1() { createControls(std::begin(kControls1), std::end(kControls1)); }

void Window1::CreateControls2() { createControls(std::begin(kControls2), std::end(kControls2)); }

void Window1::createControls(const ControlEntry *first, const ControlEntry *last)
{
    for (const ControlEntry *entry = first; entry != last; ++entry)
        createControl(*entry);
}

// ---- one control ------------------------------------------------------------------

void Window1::createControl(const ControlEntry &entry)
{
    const toolkit::ControlPlace place{entry.name, entry.parent, entry.page,
                                      QRect(entry.left, entry.top, entry.width, entry.height), entry.anchors};
    toolkit::ControlBuilder builder(centralWidget(), *anchors_, controls_);
    QWidget *w = builder.add(place, [this, &entry](QWidget *parent) -> QWidget * {
        switch (entry.kind) {
        case Kind::Canvas:
            return new ColumnCanvas(this, parent);
        case Kind::TabPanel:
            return new toolkit::TabPanel(parent);
        case Kind::GroupBox:
            return new QGroupBox(parent);
        case Kind::Listbox:
            return new QTableView(parent);
        case Kind::TextField:
            return new QLineEdit(parent);
        case Kind::TextArea:
            return new QPlainTextEdit(parent);
        case Kind::Label:
            return new QLabel(parent);
        case Kind::PopupMenu:
        case Kind::ComboBox:
            return new QComboBox(parent);
        case Kind::PushButton:
        case Kind::BevelButton:
            return new QPushButton(parent);
        case Kind::ScrollBar:
            return new QScrollBar(Qt::Vertical, parent);
        }
        return nullptr;
    });

    const QString text = QString::fromUtf8(entry.text);
    switch (entry.kind) {
    case Kind::Canvas:
        break;
    case Kind::TabPanel:
        static_cast<toolkit::TabPanel *>(w)->setPageCaptions(text.split(QLatin1Char('\t')));
        break;
    case Kind::GroupBox:
        static_cast<QGroupBox *>(w)->setTitle(text);
        break;
    case Kind::Listbox: {
        toolkit::ListboxOptions options;
        options.headings = text.split(QLatin1Char('\t'));
        for (const QString &pct : QString::fromLatin1(entry.widths).split(QLatin1Char(',')))
            options.widthPercents.push_back(pct.trimmed().toInt());
        options.resizableColumns = !(entry.flags & FixedColumns);
        auto *view = static_cast<QTableView *>(w);
        // The section's own lists answer from the section: a million rows
        // cost what the visible ones cost.
        if (entry.flags & IntervalRows)
            toolkit::setUpListbox(view, new sectionlists::IntervalListModel(section, options.headings, view),
                                  options);
        else if (entry.flags & SampleRows)
            toolkit::setUpListbox(view, new sectionlists::SampleListModel(section, options.headings, view),
                                  options);
        else
            toolkit::setUpListbox(view, options);
        if (entry.flags & (IntervalRows | SampleRows))
            sectionlists::layOutRowsOnlyWhileShown(view);
        break;
    }
    case Kind::TextField: {
        auto *field = static_cast<QLineEdit *>(w);
        if (entry.flags & DecimalDegrees) {
            // Signed decimal degrees, in whatever form a number is written
            // back into the field (point or comma, exponent).
            static const QRegularExpression number(
                QStringLiteral("[+-]?[0-9]*([.,][0-9]*)?([eE][+-]?[0-9]*)?"));
            field->setValidator(new QRegularExpressionValidator(number, field));
        }
        break;
    }
    case Kind::TextArea: {
        auto *area = static_cast<QPlainTextEdit *>(w);
        area->setTabChangesFocus(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        break;
    }
    case Kind::Label: {
        auto *label = static_cast<QLabel *>(w);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        Qt::Alignment align = Qt::AlignLeft;
        if (entry.flags & Centred)
            align = Qt::AlignHCenter;
        else if (entry.flags & RightAligned)
            align = Qt::AlignRight;
        label->setAlignment(align | Qt::AlignVCenter);
        break;
    }
    case Kind::PopupMenu: {
        auto *menu = static_cast<QComboBox *>(w);
        if (entry.flags & DayRows)
            menu->addItems(numberRows(31));
        else if (entry.flags & MonthRows)
            menu->addItems(numberRows(12));
        if (entry.flags & IntervalChoice) {
            // Rows made from their number as they are shown; the pop-up does
            // not measure every row to size itself.
            menu->setModel(new sectionlists::IntervalChoiceModel(menu));
            menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            if (auto *rows = qobject_cast<QListView *>(menu->view()))
                rows->setUniformItemSizes(true);
        }
        menu->setCurrentIndex(menu->count() > 0 ? 0 : -1);
        break;
    }
    case Kind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(w);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        combo->setCurrentIndex(-1);
        break;
    }
    case Kind::PushButton:
    case Kind::BevelButton: {
        auto *button = static_cast<QPushButton *>(w);
        button->setText(text);
        button->setAutoDefault(false);
        button->setDefault(entry.flags & DefaultButton);
        // A disabled bevel button stands as a caption.
        if (entry.kind == Kind::BevelButton && (entry.flags & Disabled))
            button->setFlat(true);
        break;
    }
    case Kind::ScrollBar: {
        auto *bar = static_cast<QScrollBar *>(w);
        bar->setRange(0, 100);
        bar->setSingleStep(1);
        bar->setPageStep(20);
        bar->setTracking(true);
        bar->setValue(100);
        bar->setFocusPolicy(Qt::StrongFocus);
        // The thumb is the dark part on a light track, so that it shows where
        // the view is: the usual style draws a light thumb on a grey track,
        // and a thumb at the bottom (the base in view) reads as one at the top.
        bar->setStyleSheet(QStringLiteral(
            "QScrollBar:vertical { background: palette(base); width: 15px; margin: 15px 0 15px 0;"
            " border: 1px solid palette(mid); }"
            "QScrollBar::handle:vertical { background: palette(mid); min-height: 20px;"
            " border-radius: 2px; margin: 1px; }"
            "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed {"
            " background: palette(dark); }"
            "QScrollBar::add-line:vertical { height: 15px; subcontrol-position: bottom;"
            " subcontrol-origin: margin; }"
            "QScrollBar::sub-line:vertical { height: 15px; subcontrol-position: top;"
            " subcontrol-origin: margin; }"));
        break;
    }
    }
    if (entry.flags & Opaque)
        w->setAutoFillBackground(true);
    if (entry.flags & Disabled)
        w->setEnabled(false);
    if (entry.flags & Hidden)
        w->hide();

    // Bind the window's handler to the control's event.
    if (!entry.handler)
        return;
    const auto handler = entry.handler;
    auto call = [this, handler] { (this->*handler)(); };
    switch (entry.event) {
    case Event::None:
    case Event::Canvas:
        break;
    case Event::Change:
        if (auto *p = qobject_cast<toolkit::TabPanel *>(w))
            connect(p, &toolkit::TabPanel::changed, this, call);
        else if (auto *view = qobject_cast<QTableView *>(w))
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, call);
        else if (auto *menu = qobject_cast<QComboBox *>(w))
            connect(menu, &QComboBox::activated, this, call);
        break;
    case Event::Action:
        connect(static_cast<QPushButton *>(w), &QPushButton::clicked, this, call);
        break;
    case Event::LostFocus:
        w->installEventFilter(onFocusOut(w, call));
        break;
    case Event::TextChange:
        connect(static_cast<QLineEdit *>(w), &QLineEdit::textEdited, this, call);
        break;
    case Event::ValueChanged:
        connect(static_cast<QScrollBar *>(w), &QScrollBar::valueChanged, this, call);
        break;
    }
}

// ---- focus order and the pages' buttons ------------------------------------------------

void Window1::setUpFocusOrder()
{
    // Controls by container, in their focus order; the tab panel's group
    // boxes by page first. Then the whole window as one chain: each control
    // followed by what it contains.
    std::map<QString, std::vector<const ControlEntry *>> byContainer;
    using Table = std::span<const ControlEntry>;
    for (const Table table : {Table(kControls0), Table(kControls1), Table(kControls2)})
        for (const ControlEntry &entry : table)
            byContainer[QString::fromLatin1(entry.parent)].push_back(&entry);
    for (auto &[container, entries] : byContainer)
        std::stable_sort(entries.begin(), entries.end(), [](const ControlEntry *a, const ControlEntry *b) {
            return std::pair(a->page, a->tabIndex) < std::pair(b->page, b->tabIndex);
        });

    std::vector<QWidget *> chain;
    std::function<void(const QString &)> walk = [&](const QString &container) {
        for (const ControlEntry *entry : byContainer[container]) {
            QWidget *w = controls_.value(QString::fromLatin1(entry->name));
            if (auto *panel = qobject_cast<toolkit::TabPanel *>(w))
                w = panel->tabBar();
            if (w->focusPolicy() & Qt::TabFocus)
                chain.push_back(w);
            walk(QString::fromLatin1(entry->name));
        }
    };
    walk(QString());
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    // Left alone, Qt would give a new window's focus to the first control of
    // the chain, the column, and Copy would then replace the clipboard with a
    // picture nobody asked for. The column takes the focus only from the user
    // (a click, or Tab); the window opens with the keyboard on the next
    // control, the tab panel's tabs.
    TabPanel1()->tabBar()->setFocus(Qt::OtherFocusReason);
}

void Window1::setUpPageButtons()
{
    // Return in a text field of a page presses the page's default button;
    // Escape presses Cancel while it is on the screen.
    const std::pair<QGroupBox *, QPushButton *> pages[] = {
        {GroupBox3(), PushButtonUpDateInt()},
        {GroupBox4(), PushButtonUpDateSample()},
    };
    for (const auto &page : pages) {
        QPushButton *button = page.second;
        for (QLineEdit *field : page.first->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
            connect(field, &QLineEdit::returnPressed, button, [button] {
                if (button->isVisible() && button->isEnabled())
                    button->click();
            });
    }
    installEventFilter(onEscape(this, [this] {
        QPushButton *cancel = PushButtonCancel();
        if (!cancel->isVisible() || !cancel->isEnabled())
            return false;
        cancel->click();
        return true;
    }));
}

// ---- the registry and the accessors ------------------------------------------------------

QWidget *Window1::control(const QString &name) const { return controls_.value(name); }

template <typename T>
T *Window1::controlAs(const QString &name) const
{
    QWidget *w = controls_.value(name);
    Q_ASSERT(!w || qobject_cast<T *>(w));
    return static_cast<T *>(w);
}

#define BV_CONTROL(Class, Name) \
    Class *Window1::Name() const { return controlAs<Class>(QStringLiteral(#Name)); }

BV_CONTROL(ColumnCanvas, Canvas1)
BV_CONTROL(toolkit::TabPanel, TabPanel1)
BV_CONTROL(QGroupBox, GroupBox1)
BV_CONTROL(QTableView, ListboxIntervals)
BV_CONTROL(QGroupBox, GroupBox2)
BV_CONTROL(QTableView, ListboxSamples)
BV_CONTROL(QGroupBox, GroupBox3)
BV_CONTROL(QLineEdit, TextFieldLongTop)
BV_CONTROL(QLineEdit, TextFieldLatTop)
BV_CONTROL(QLineEdit, TextFieldLongBase)
BV_CONTROL(QLineEdit, TextFieldLatBase)
BV_CONTROL(QComboBox, PopupMenuDay)
BV_CONTROL(QComboBox, PopupMenuMonth)
BV_CONTROL(QComboBox, PopupMenuYear)
BV_CONTROL(QLineEdit, TextFieldStrike)
BV_CONTROL(QLineEdit, TextFieldDip)
BV_CONTROL(QPlainTextEdit, TextArea1)
BV_CONTROL(QLabel, Label1)
BV_CONTROL(QLabel, Label2)
BV_CONTROL(QLabel, Label3)
BV_CONTROL(QLabel, Label4)
BV_CONTROL(QLabel, Label5)
BV_CONTROL(QLabel, Label6)
BV_CONTROL(QLabel, Label7)
BV_CONTROL(QLabel, Label8)
BV_CONTROL(QLabel, Label9)
BV_CONTROL(QLineEdit, TextFieldTime)
BV_CONTROL(QLabel, Label11)
BV_CONTROL(QLabel, Label12)
BV_CONTROL(QLabel, Label13)
BV_CONTROL(QPushButton, PushButtonUpDateInt)
BV_CONTROL(QLineEdit, TextFieldElev)
BV_CONTROL(QPushButton, BevelButton1)
BV_CONTROL(QComboBox, PopupMenuLith)
BV_CONTROL(QLabel, Label10)
BV_CONTROL(QLineEdit, TextFieldThick)
BV_CONTROL(QPushButton, BevelButton3)
BV_CONTROL(QPushButton, PushButtonCancel)
BV_CONTROL(QLabel, Label30)
BV_CONTROL(QComboBox, ComboBoxBasalContact)
BV_CONTROL(QLabel, Label31)
BV_CONTROL(QLabel, Label32)
BV_CONTROL(QComboBox, PopupMenuGSTop)
BV_CONTROL(QComboBox, PopupMenuGSbase)
BV_CONTROL(QLabel, Label33)
BV_CONTROL(QLineEdit, TextFieldName)
BV_CONTROL(QLineEdit, TextFieldVelocity)
BV_CONTROL(QLabel, LabelVelocity)
BV_CONTROL(QGroupBox, GroupBox4)
BV_CONTROL(QLineEdit, TextFieldLongSamp)
BV_CONTROL(QLineEdit, TextFieldLatSamp)
BV_CONTROL(QComboBox, PopupMenuDaySamp)
BV_CONTROL(QComboBox, PopupMenuMonthSamp)
BV_CONTROL(QComboBox, PopupMenuYearSamp)
BV_CONTROL(QLineEdit, TextFieldDistFromSectionBase)
BV_CONTROL(QPlainTextEdit, TextArea2)
BV_CONTROL(QLabel, Label14)
BV_CONTROL(QLabel, Label15)
BV_CONTROL(QLabel, Label18)
BV_CONTROL(QLabel, Label19)
BV_CONTROL(QLabel, Label20)
BV_CONTROL(QLabel, Label23)
BV_CONTROL(QLineEdit, TextFieldDistFromIntBase)
BV_CONTROL(QLabel, Label24)
BV_CONTROL(QLabel, Label25)
BV_CONTROL(QLabel, Label26)
BV_CONTROL(QPushButton, PushButtonUpDateSample)
BV_CONTROL(QPushButton, BevelButton2)
BV_CONTROL(QLabel, Label27)
BV_CONTROL(QLineEdit, TextFieldElevSamp)
BV_CONTROL(QLineEdit, TextFieldTimeSamp)
BV_CONTROL(QLineEdit, TextFieldSampID)
BV_CONTROL(QLabel, Label28)
BV_CONTROL(QComboBox, PopupMenuInterval)
BV_CONTROL(QLabel, Label29)
BV_CONTROL(QLabel, Label21)
BV_CONTROL(QPushButton, PushButtonRestore)
BV_CONTROL(QComboBox, ComboBoxSampleTypes)
BV_CONTROL(QScrollBar, ScrollBar1)

#undef BV_CONTROL
