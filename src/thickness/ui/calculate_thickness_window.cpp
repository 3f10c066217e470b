// The thickness calculator's sheet: its 45 controls, built from two creation
// tables (the tab panel with its pages, then the rest of the staff and
// eye-height pages and the controls outside the panel), its opening from the
// section window, the live result and OK. The rules are thickness/calculator.

#include "thickness/ui/calculate_thickness_window.h"

#include "app/doc_window_and_menu.h"
#include "section_window/window1.h"
#include "thickness/calculator.h"
#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/control_builder.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <iterator>

namespace {

// The open calculators, at most one over each section window.
QList<QPointer<CalculateThicknessWindow>> &openCalculators()
{
    // The entries do not own the sheets. A QPointer turns null when its sheet is deleted, so
    // whoever walks the list must test each entry before using it.
    static QList<QPointer<CalculateThicknessWindow>> open;
    return open;
}

// Chooses both the widget class and the way a row's text is applied; a new kind needs a case in
// each of the two switches of createControl.
enum class Kind { TabPanel, GroupBox, Label, TextField, PushButton };

// Bits to be joined with |: the row of Label13 has Hidden | Disabled | SmallFont, which is 1 + 2 +
// 16 = 19.
enum Flag : unsigned {
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    RightAligned = 1u << 2,
    Bold = 1u << 3,
    SmallFont = 1u << 4, // the notes under the counts and under the result
    DefaultButton = 1u << 5,
};

// In the tables LTRB is used for the tab panel alone, LTR for the group boxes, RB for OK and LB
// for Cancel; the remaining controls take LT.
constexpr unsigned LT = toolkit::LockLeft | toolkit::LockTop;
constexpr unsigned LTR = LT | toolkit::LockRight;
constexpr unsigned LTRB = toolkit::LockAll;
constexpr unsigned RB = toolkit::LockRight | toolkit::LockBottom;
constexpr unsigned LB = toolkit::LockLeft | toolkit::LockBottom;

// The size against which the table's rectangles are measured. The tab panel ends at 20 + 464 = 484
// and OK at 404 + 80 = 484, which leaves both the same margin of 20 at the right.
constexpr int kDesignWidth = 504;
constexpr int kDesignHeight = 362;

// Set a field's text without running its handler.
void setFieldText(QLineEdit *field, const QString &text)
{
    // QLineEdit::setText emits textChanged like typing does. The blocker holds the signal back
    // until it goes out of scope, and so also keeps the section window's handlers quiet when OK
    // writes into its fields.
    const QSignalBlocker block(field);
    field->setText(text);
}

} // namespace

// One row of the creation tables. Rows are created in table order, and a parent's row stands
// before the rows that name it; keep it so when adding controls.
struct CalculateThicknessWindow::ControlEntry {
    Kind kind;
    // The key under which the accessors find the control, so it must be spelled exactly like the
    // accessor.
    const char *name;
    const char *parent; // "" for the window itself
    // One more than the matching thickness::Page, which counts from 0: the eye-height rows have 4
    // here, while EyeHeightPage is 3.
    int page;           // page of TabPanel1 counted from 1; 0 for none
    int left, top, width, height; // window coordinates at the design size
    unsigned anchors;
    // For the tab panel the captions of all pages, parted by tabs; for a text field it is not
    // used.
    const char *text;
    unsigned flags = 0;
};

// clang-format off
static const CalculateThicknessWindow::ControlEntry kControls0[] = {
    {Kind::TabPanel,  "TabPanel1",            "",          0,  20,  52, 464, 204, LTRB, "Tape\tGPS\tJacob Staff\tEye Height"},
    {Kind::GroupBox,  "GroupBox1",            "TabPanel1", 1,  40,  90, 424,  70, LTR,  "Tape Orientation", Bold},
    {Kind::Label,     "Label4",               "GroupBox1", 1, 270, 126, 100,  20, LT,   "Slope = "},
    {Kind::Label,     "Label3",               "GroupBox1", 1,  60, 126,  70,  20, LT,   "Azimuth ="},
    {Kind::TextField, "TextFieldTapeAz",      "GroupBox1", 1, 138, 125, 120,  22, LT,   ""},
    {Kind::TextField, "TextFieldTapeSlope",   "GroupBox1", 1, 322, 126, 120,  22, LT,   ""},
    {Kind::GroupBox,  "GroupBox2",            "TabPanel1", 1,  40, 172, 424,  70, LTR,  "Reading on Tape at the...", Bold},
    {Kind::Label,     "Label6",               "GroupBox2", 1, 270, 208, 100,  20, LT,   "Top = "},
    {Kind::Label,     "Label5",               "GroupBox2", 1,  60, 208, 100,  20, LT,   "Base ="},
    {Kind::TextField, "TextFieldTapeTop",     "GroupBox2", 1, 321, 208, 120,  22, LT,   ""},
    {Kind::TextField, "TextFieldTapeBase",    "GroupBox2", 1, 137, 207, 120,  22, LT,   ""},
    {Kind::GroupBox,  "GroupBox3",            "TabPanel1", 2,  40,  90, 424,  70, LTR,  "Base of Section", Bold},
    {Kind::TextField, "TextFieldGPSBaseLong", "GroupBox3", 2, 102, 126,  90,  22, LT,   ""},
    {Kind::Label,     "Label7",               "GroupBox3", 2, 204, 126,  41,  20, LT,   "Lat. = "},
    {Kind::TextField, "TextFieldGPSBaseLat",  "GroupBox3", 2, 244, 126,  90,  22, LT,   ""},
    {Kind::TextField, "TextFieldGPSBaseElev", "GroupBox3", 2, 393, 126,  60,  22, LT,   ""},
    {Kind::Label,     "Label9",               "GroupBox3", 2, 346, 126,  43,  20, LT,   "Elev. = "},
    {Kind::Label,     "Label8",               "TabPanel1", 2,  51, 126,  48,  20, LT,   "Long. ="},
    {Kind::GroupBox,  "GroupBox4",            "TabPanel1", 2,  40, 172, 424,  70, LTR,  "Top of Section", Bold},
    {Kind::TextField, "TextFieldGPSTopElev",  "GroupBox4", 2, 393, 208,  60,  22, LT,   ""},
    {Kind::TextField, "TextFieldGPSTopLat",   "GroupBox4", 2, 244, 208,  90,  22, LT,   ""},
    {Kind::TextField, "TextFieldGPSTopLong",  "GroupBox4", 2, 102, 208,  90,  22, LT,   ""},
    {Kind::Label,     "Label12",              "GroupBox4", 2, 346, 208,  43,  20, LT,   "Elev. = "},
    {Kind::Label,     "Label11",              "GroupBox4", 2,  51, 208,  48,  20, LT,   "Long. ="},
    {Kind::Label,     "Label10",              "GroupBox4", 2, 204, 208,  41,  20, LT,   "Lat. = "},
    {Kind::Label,     "Label14",              "TabPanel1", 4,  40, 106, 107,  20, LT,   "Heigth of eye = "},
    {Kind::Label,     "Label15",              "TabPanel1", 4,  40, 138, 300,  20, LT,   "Number of eye heigth measuremnts in interval ="},
    {Kind::TextField, "TextFieldEyeHeight",   "TabPanel1", 4, 159, 106,  80,  22, LT,   ""},
    {Kind::TextField, "TextFieldEyeHeightNum","TabPanel1", 4, 352, 138,  80,  22, LT,   ""},
    {Kind::Label,     "Label16",              "TabPanel1", 3,  40, 106, 107,  20, LT,   "Length of staff = "},
};

// Many of these rows have TabPanel1 from the first table as their parent, so this table can only
// be built after that one. The "Untitled" of the two unit labels is replaced by the section's unit
// in Event_Open.
static const CalculateThicknessWindow::ControlEntry kControls1[] = {
    {Kind::Label,      "Label17",              "TabPanel1", 3,  40, 138, 300,  20, LT, "Number of staff length measuremnts in interval ="},
    {Kind::TextField,  "TextFieldStaffLength", "TabPanel1", 3, 159, 106,  80,  22, LT, ""},
    {Kind::TextField,  "TextFieldStaffNum",    "TabPanel1", 3, 352, 138,  80,  22, LT, ""},
    {Kind::Label,      "Label18",              "TabPanel1", 4, 118, 170, 314,  20, LT, "number does not need to be an integer (e.g., 1.3 is okay)", RightAligned | SmallFont},
    {Kind::Label,      "Label19",              "TabPanel1", 3, 118, 170, 314,  20, LT, "number does not need to be an integer (e.g., 1.3 is okay)", RightAligned | SmallFont},
    {Kind::Label,      "LabelUnits",           "TabPanel1", 4, 249, 107,  58,  20, LT, "Untitled"},
    {Kind::Label,      "LabelUnits1",          "TabPanel1", 3, 249, 107,  58,  20, LT, "Untitled"},
    {Kind::Label,      "Label1",               "",          0,  20,  20, 100,  20, LT, "Bedding Strike ="},
    {Kind::Label,      "Label2",               "",          0, 280,  20,  36,  20, LT, "Dip ="},
    {Kind::TextField,  "TextFieldStrike",      "",          0, 138,  20, 120,  22, LT, ""},
    {Kind::TextField,  "TextFieldDip",         "",          0, 322,  19, 120,  22, LT, ""},
    {Kind::PushButton, "PushButton1",          "",          0, 404, 322,  80,  20, RB, "OK", DefaultButton},
    {Kind::PushButton, "PushButton2",          "",          0,  20, 322,  80,  20, LB, "Cancel"},
    {Kind::Label,      "LabelCalcThickness",   "",          0,  20, 268, 406,  20, LT, "Thickness = ", Bold},
    {Kind::Label,      "Label13",              "",          0,  20, 290, 443,  20, LT,
     "(error assumes \u00B1" "5 m horizontal and \u00B1" "10 m vertical uncertainty from GPS receiver)", Hidden | Disabled | SmallFont},
};
// clang-format on

// ---- the shared instance -----------------------------------------------------------

CalculateThicknessWindow *CalculateThicknessWindow::existing(Window1 *over)
{
    // With no window given, the first calculator still alive is the answer; otherwise only the one
    // whose w is that window.
    for (const QPointer<CalculateThicknessWindow> &calculator : openCalculators())
        if (calculator && (!over || calculator->w == over))
            return calculator;
    return nullptr;
}

// Gives the calculator over the window, creating and registering it when there is none. It does
// not show the sheet: the caller sees from isVisible whether to raise it or to run it.
CalculateThicknessWindow *CalculateThicknessWindow::instance(Window1 *over)
{
    // Without a window given, the sheet goes over the section window in front; when there is none
    // either, the answer is null and callers must test for it.
    Window1 *target = over ? over : DocWindowAndMenu1::getFrontWindow();
    if (!target)
        return nullptr;
    if (CalculateThicknessWindow *open = existing(target))
        return open;
    // The constructor builds the controls and fills the fields, so the sheet is complete before it
    // enters the list. The section window becomes its Qt parent and deletes it if it goes first.
    auto *calculator = new CalculateThicknessWindow(target);
    openCalculators().append(calculator);
    return calculator;
}

// The steps depend on each other: the controls are placed in a frame of the design size, the
// opening writes into the controls, and the handlers come last.
CalculateThicknessWindow::CalculateThicknessWindow(Window1 *target)
    : QDialog(target)
{
    // The sheet is deleted once it is closed, so no pointer to it may be kept beyond that; the
    // list copes because its QPointer turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open(target);
    // Bound after the opening has filled the fields, so that the handlers
    // run for the user's typing only.
    bindHandlers();
}

// QDialog brings accept, reject, Esc and the close box through here, so this one place takes the
// sheet off the list however it ends.
void CalculateThicknessWindow::done(int result)
{
    // Done before the base class closes the sheet, so that instance() cannot hand out one that is
    // on its way out. Entries already null are swept away in the same pass.
    openCalculators().removeIf([this](const QPointer<CalculateThicknessWindow> &calculator) {
        return !calculator || calculator == this;
    });
    QDialog::done(result);
}

// ---- the frame and the controls ---------------------------------------------------

void CalculateThicknessWindow::Layout()
{
    setObjectName(QStringLiteral("CalculateThicknessWindow"));
    setWindowTitle(QStringLiteral("Calculate Thickness"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Blocks the section window underneath but not the other section windows, over which further
    // calculators can be open at the same time.
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // Must come before the controls are created, since their rectangles hold for this size only.
    resize(kDesignWidth, kDesignHeight);
}

// anchors_ has to exist before the first control, because createControl dereferences it. The focus
// order needs the controls of both tables, and the anchors are applied when everything is in
// place.
void CalculateThicknessWindow::CreateControls()
{
    anchors_ = new toolkit::AnchoredLayout(this);
    CreateControls0();
    CreateControls1();
    setUpFocusOrder();
    anchors_->apply();
}

void CalculateThicknessWindow::CreateControls0()
{
    for (const ControlEntry &entry : kControls0)
        createControl(entry);
}

void CalculateThicknessWindow::CreateControls1()
{
    for (const ControlEntry &entry : kControls1)
        createControl(entry);
}

// Turns one row into a widget: the builder places it and calls back for the right class, then
// font, text and state are set from the row. The local w is the new control and hides the member
// w, the section window.
void CalculateThicknessWindow::createControl(const ControlEntry &entry)
{
    const toolkit::ControlPlace place{entry.name, entry.parent, entry.page,
                                      QRect(entry.left, entry.top, entry.width, entry.height), entry.anchors};
    // controls_ is the registry by name that control() and controlAs() read afterwards.
    toolkit::ControlBuilder builder(this, *anchors_, controls_);
    QWidget *w = builder.add(place, [&entry](QWidget *parent) -> QWidget * {
        switch (entry.kind) {
        case Kind::TabPanel:
            return new toolkit::TabPanel(parent);
        case Kind::GroupBox:
            return new QGroupBox(parent);
        case Kind::Label:
            return new QLabel(parent);
        case Kind::TextField:
            return new QLineEdit(parent);
        case Kind::PushButton:
            return new QPushButton(parent);
        }
        // Reached only with a value outside Kind, as every enumerator returns above; the code
        // below relies on a real widget.
        return nullptr;
    });

    // Every control's weight comes from its row, the group boxes' captions too.
    QFont font = w->font();
    font.setBold(entry.flags & Bold);
    // Scaled rather than fixed, so that the notes follow the platform's font: 13 points become 11.
    if (entry.flags & SmallFont)
        font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    w->setFont(font);

    const QString text = QString::fromUtf8(entry.text);
    switch (entry.kind) {
    case Kind::TabPanel:
        // The order of the captions fixes the page numbers. They must stay in the order of
        // thickness::Page, because the panel's value goes to checkCommit as the page.
        static_cast<toolkit::TabPanel *>(w)->setPageCaptions(text.split(QLatin1Char('\t')));
        break;
    case Kind::GroupBox:
        static_cast<QGroupBox *>(w)->setTitle(text);
        break;
    case Kind::Label: {
        auto *label = static_cast<QLabel *>(w);
        // Keeps Qt from guessing at rich text; units and results are written into these labels
        // later and must appear character for character.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setAlignment((entry.flags & RightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        break;
    }
    case Kind::TextField:
        // Fields start empty whatever the row says; Event_Open fills those for which the section
        // window has something to offer.
        break;
    case Kind::PushButton: {
        auto *button = static_cast<QPushButton *>(w);
        button->setText(text);
        // Buttons in a dialog are auto-default by default, and Cancel would then take the Enter
        // key while it has the focus. With this off, Enter goes to OK.
        button->setAutoDefault(false);
        button->setDefault(entry.flags & DefaultButton);
        break;
    }
    }
    // Showing a control again does not enable it: Label13 stays greyed when showResult makes it
    // visible.
    if (entry.flags & Disabled)
        w->setEnabled(false);
    if (entry.flags & Hidden)
        w->hide();
}

// The focus runs through the page shown, left to right and row by row as
// the fields stand (the top row of the GPS page from its elevation), then
// to strike, dip, OK and Cancel. Fields of hidden pages are passed over.
void CalculateThicknessWindow::setUpFocusOrder()
{
    // A new field has to be entered here as well, at the place where the focus should reach it.
    QWidget *chain[] = {
        TabPanel1()->tabBar(),
        TextFieldTapeAz(), TextFieldTapeSlope(), TextFieldTapeBase(), TextFieldTapeTop(),
        TextFieldGPSBaseLong(), TextFieldGPSBaseLat(), TextFieldGPSBaseElev(),
        TextFieldGPSTopElev(), TextFieldGPSTopLat(), TextFieldGPSTopLong(),
        TextFieldStaffLength(), TextFieldStaffNum(),
        TextFieldEyeHeight(), TextFieldEyeHeightNum(),
        TextFieldStrike(), TextFieldDip(), PushButton1(), PushButton2(),
    };
    // Links each widget to the one before it, hence the start at 1. The pairs must be set from
    // front to back, as each call builds on the chain made so far.
    for (size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Connects the page change, the sixteen fields and the two buttons. Called once, from the
// constructor; a second call would run every handler twice.
void CalculateThicknessWindow::bindHandlers()
{
    connect(TabPanel1(), &toolkit::TabPanel::changed, this, [this] { TabPanel1_Change(TabPanel1()); });
    using Handler = void (CalculateThicknessWindow::*)(QLineEdit *);
    const std::pair<QLineEdit *, Handler> fields[] = {
        {TextFieldTapeAz(), &CalculateThicknessWindow::TextFieldTapeAz_TextChange},
        {TextFieldTapeSlope(), &CalculateThicknessWindow::TextFieldTapeSlope_TextChange},
        {TextFieldTapeTop(), &CalculateThicknessWindow::TextFieldTapeTop_TextChange},
        {TextFieldTapeBase(), &CalculateThicknessWindow::TextFieldTapeBase_TextChange},
        {TextFieldGPSBaseLong(), &CalculateThicknessWindow::TextFieldGPSBaseLong_TextChange},
        {TextFieldGPSBaseLat(), &CalculateThicknessWindow::TextFieldGPSBaseLat_TextChange},
        {TextFieldGPSBaseElev(), &CalculateThicknessWindow::TextFieldGPSBaseElev_TextChange},
        {TextFieldGPSTopElev(), &CalculateThicknessWindow::TextFieldGPSTopElev_TextChange},
        {TextFieldGPSTopLat(), &CalculateThicknessWindow::TextFieldGPSTopLat_TextChange},
        {TextFieldGPSTopLong(), &CalculateThicknessWindow::TextFieldGPSTopLong_TextChange},
        {TextFieldEyeHeight(), &CalculateThicknessWindow::TextFieldEyeHeight_TextChange},
        {TextFieldEyeHeightNum(), &CalculateThicknessWindow::TextFieldEyeHeightNum_TextChange},
        {TextFieldStaffLength(), &CalculateThicknessWindow::TextFieldStaffLength_TextChange},
        {TextFieldStaffNum(), &CalculateThicknessWindow::TextFieldStaffNum_TextChange},
        {TextFieldStrike(), &CalculateThicknessWindow::TextFieldStrike_TextChange},
        {TextFieldDip(), &CalculateThicknessWindow::TextFieldDip_TextChange},
    };
    // A named copy of each pair: a lambda cannot capture a structured binding under C++20.
    for (const auto &binding : fields) {
        QLineEdit *field = binding.first;
        const auto handler = binding.second;
        // field and handler are captured by value because the array is gone when the signal
        // arrives. With this as the context object the connection ends together with the sheet.
        connect(field, &QLineEdit::textChanged, this, [this, field, handler] { (this->*handler)(field); });
    }
    connect(PushButton1(), &QPushButton::clicked, this, [this] { PushButton1_Action(PushButton1()); });
    connect(PushButton2(), &QPushButton::clicked, this, [this] { PushButton2_Action(PushButton2()); });
}

// ---- opening ------------------------------------------------------------------------

void CalculateThicknessWindow::Event_Open(Window1 *target)
{
    // Set first, since units() and the result line written at the end both read it.
    w = target;
    GPSstart = model::geoPoint{};
    GPSend = model::geoPoint{};
    // The assumed receiver uncertainty in metres, also stated in the text of Label13; change both
    // together. Each point gives sqrt(25 + 25 + 100) = 12.25 and the two together sqrt(150 + 150)
    // = 17.32, so in a metre section the error shown is 17.32 whatever the positions.
    GPSstart.hz_error = 5;
    GPSstart.vt_error = 10;
    GPSend.hz_error = 5;
    GPSend.vt_error = 10;
    if (!w)
        return;

    thickness::SectionOffer offer;
    offer.strike = w->TextFieldStrike()->text();
    offer.dip = w->TextFieldDip()->text();
    offer.longTop = w->TextFieldLongTop()->text();
    offer.latTop = w->TextFieldLatTop()->text();
    offer.longBase = w->TextFieldLongBase()->text();
    offer.latBase = w->TextFieldLatBase()->text();
    offer.elevation = w->TextFieldElev()->text();
    // Used only when the page's strike and dip are not both filled. With strike "45", an empty dip
    // and a previous pair of 30 and 20, the sheet opens with 30 and 20: a pair is never mixed from
    // two sources.
    offer.prevStrike = w->prevStrike;
    offer.prevDip = w->prevDip;
    offer.eyeHeight = w->eyeHeight;
    offer.staffLength = w->JakeStaffHeight;
    const thickness::Readings r = thickness::prefill(offer);
    setFieldText(TextFieldStrike(), r.strike);
    setFieldText(TextFieldDip(), r.dip);
    // The top elevation is not offered, so the GPS page waits for at least that reading; the tape
    // fields and the two counts start empty as well.
    setFieldText(TextFieldGPSTopLong(), r.gpsTopLong);
    setFieldText(TextFieldGPSTopLat(), r.gpsTopLat);
    setFieldText(TextFieldGPSBaseLong(), r.gpsBaseLong);
    setFieldText(TextFieldGPSBaseLat(), r.gpsBaseLat);
    setFieldText(TextFieldGPSBaseElev(), r.gpsBaseElev);
    LabelUnits()->setText(w->section.units);
    LabelUnits1()->setText(w->section.units);
    // Empty unless the section window holds an eye height above 0; the staff length below follows
    // the same rule.
    setFieldText(TextFieldEyeHeight(), r.eyeHeight);
    setFieldText(TextFieldStaffLength(), r.staffLength);
    // What was filled in never makes up a whole page; the result line is
    // brought up to date all the same.
    writeThicknessLabel();
}

// ---- the live result ------------------------------------------------------------------

thickness::Readings CalculateThicknessWindow::readings() const
{
    // Takes the texts of all pages, shown or not. checkCommit picks the fields of the page it is
    // given, so a half-filled hidden page does not disturb the result.
    thickness::Readings r;
    r.strike = TextFieldStrike()->text();
    r.dip = TextFieldDip()->text();
    r.tapeBase = TextFieldTapeBase()->text();
    r.tapeTop = TextFieldTapeTop()->text();
    r.tapeAz = TextFieldTapeAz()->text();
    r.tapeSlope = TextFieldTapeSlope()->text();
    r.gpsBaseLong = TextFieldGPSBaseLong()->text();
    r.gpsBaseLat = TextFieldGPSBaseLat()->text();
    r.gpsBaseElev = TextFieldGPSBaseElev()->text();
    r.gpsTopLong = TextFieldGPSTopLong()->text();
    r.gpsTopLat = TextFieldGPSTopLat()->text();
    r.gpsTopElev = TextFieldGPSTopElev()->text();
    r.staffLength = TextFieldStaffLength()->text();
    r.staffNum = TextFieldStaffNum()->text();
    r.eyeHeight = TextFieldEyeHeight()->text();
    r.eyeHeightNum = TextFieldEyeHeightNum()->text();
    return r;
}

// Without a section window the unit is empty, and unitFactor then counts in metres.
QString CalculateThicknessWindow::units() const { return w ? w->section.units : QString(); }

// Line and note are always written together, so the GPS note cannot stay behind when the page
// changes or a reading is refused.
void CalculateThicknessWindow::showResult(const thickness::Display &display)
{
    LabelCalcThickness()->setText(display.line);
    Label13()->setVisible(display.noteVisible);
}

// Shows and returns the tape result, or 0 while OK would refuse. For example, readings 0 and 10 on
// a level tape of azimuth 90 across beds of strike 0 and dip 30 give 10 x sin 30 = 5.
double CalculateThicknessWindow::CalcTapeThickness()
{
    const thickness::Display d = thickness::pageDisplay(readings(), thickness::TapePage, units(), GPSstart,
                                                        GPSend);
    showResult(d);
    return d.thickness;
}

// Also projects the two positions into GPSstart and GPSend once all readings are good. With a top
// at latitude or longitude 0 the line stays bare, yet the value returned can be above 0, since
// pageDisplay sets it before that test.
double CalculateThicknessWindow::CalcGPSThickness()
{
    const thickness::Display d = thickness::pageDisplay(readings(), thickness::GpsPage, units(), GPSstart,
                                                        GPSend);
    showResult(d);
    return d.thickness;
}

// The line shows what OK would store from the page shown, so it follows
// every change of a field and of the page; a half-typed or refused reading
// clears it rather than leave an earlier result on show.
void CalculateThicknessWindow::writeThicknessLabel()
{
    // value() counts pages from 0 like thickness::Page, unlike the page column of the tables.
    switch (TabPanel1()->value()) {
    case thickness::TapePage:
        CalcTapeThickness();
        break;
    case thickness::GpsPage:
        CalcGPSThickness();
        break;
    default:
        // The staff and eye-height pages, which leave the two GPS points alone. A staff of 1.5
        // laid 4 times gives 6; an eye height of 1.6 counted 10 times at dip 60 gives 16 x 0.5 =
        // 8.
        showResult(thickness::pageDisplay(readings(), TabPanel1()->value(), units(), GPSstart, GPSend));
        break;
    }
}

// Strike and dip are shared by the pages, but each page computes from its own readings, so the
// line must be worked out again.
void CalculateThicknessWindow::TabPanel1_Change(toolkit::TabPanel *) { writeThicknessLabel(); }

// Defines a TextChange handler from the name of its field. All sixteen do the same, because any
// field can make the page complete or spoil it.
#define BV_PAGE_HANDLER(Name) \
    void CalculateThicknessWindow::Name##_TextChange(QLineEdit *) { writeThicknessLabel(); }

BV_PAGE_HANDLER(TextFieldTapeAz)
BV_PAGE_HANDLER(TextFieldTapeSlope)
BV_PAGE_HANDLER(TextFieldTapeTop)
BV_PAGE_HANDLER(TextFieldTapeBase)
BV_PAGE_HANDLER(TextFieldGPSBaseLong)
BV_PAGE_HANDLER(TextFieldGPSBaseLat)
BV_PAGE_HANDLER(TextFieldGPSBaseElev)
BV_PAGE_HANDLER(TextFieldGPSTopElev)
BV_PAGE_HANDLER(TextFieldGPSTopLat)
BV_PAGE_HANDLER(TextFieldGPSTopLong)
BV_PAGE_HANDLER(TextFieldEyeHeight)
BV_PAGE_HANDLER(TextFieldEyeHeightNum)
BV_PAGE_HANDLER(TextFieldStaffLength)
BV_PAGE_HANDLER(TextFieldStaffNum)
BV_PAGE_HANDLER(TextFieldStrike)
BV_PAGE_HANDLER(TextFieldDip)

// ---- OK and Cancel ----------------------------------------------------------------------

void CalculateThicknessWindow::PushButton1_Action(QPushButton *)
{
    // With no section window there is nothing to write to, and the sheet closes as if cancelled.
    if (!w) {
        reject();
        return;
    }
    // Kept for the writing below, which hands back the texts as the user typed them.
    const thickness::Readings r = readings();
    // Every reading is checked before the section window is touched: a
    // refusal leaves it exactly as it was.
    const thickness::CommitCheck check =
        thickness::checkCommit(r, TabPanel1()->value(), units(), GPSstart, GPSend);
    // The sheet stays open with everything typed, so the user can mend the reading the message
    // names.
    if (!check.commit) {
        toolkit::prompts().message(this, check.message);
        return;
    }
    // Refers into check, which lives to the end of the method.
    const thickness::Commit &c = *check.commit;

    // When no interval is being added, this begins one at the top, just as the Add Interval
    // command does. It has to come before the method and thickness are stored, as they go into
    // tempInterval.
    if (!w->addingInterval || !w->tempInterval)
        w->AddInsetInterval(QStringLiteral("T"));
    // Tested again after the call above; without a tempInterval the results still go into the
    // page's fields.
    if (w->tempInterval) {
        w->tempInterval->method = c.method;
        // Set for tape and GPS only, with the full value. The staff and eye-height pages hand
        // theirs over solely as the two-decimal text in the thickness field.
        if (c.storesThickness)
            w->tempInterval->thickness = c.thickness;
    }
    // The typed texts are copied, not the numbers in GPSstart and GPSend, so no digit is lost or
    // added. Of the elevations only the base's goes back.
    if (c.copiesPositions) {
        setFieldText(w->TextFieldLongTop(), r.gpsTopLong);
        setFieldText(w->TextFieldLongBase(), r.gpsBaseLong);
        setFieldText(w->TextFieldLatBase(), r.gpsBaseLat);
        setFieldText(w->TextFieldLatTop(), r.gpsTopLat);
        setFieldText(w->TextFieldElev(), r.gpsBaseElev);
    }
    setFieldText(w->TextFieldThick(), c.thicknessText);
    // On the "Jacob Staff" page strike and dip may be blank, and the blanks are copied too.
    // prevStrike and prevDip then become 0, which prefill counts as no previous pair.
    setFieldText(w->TextFieldStrike(), r.strike);
    setFieldText(w->TextFieldDip(), r.dip);
    w->prevStrike = c.prevStrike;
    w->prevDip = c.prevDip;
    // Present only when the value came from its own page, so a tape or GPS result leaves the
    // remembered eye height and staff length as they were.
    if (c.eyeHeight)
        w->eyeHeight = *c.eyeHeight;
    if (c.staffLength)
        w->JakeStaffHeight = *c.staffLength;
    // Last, because it closes the sheet through done().
    accept();
}

// Nothing has been written to the section window before OK, so there is nothing to undo here.
void CalculateThicknessWindow::PushButton2_Action(QPushButton *) { reject(); }

// ---- the registry and the accessors ---------------------------------------------------------

QWidget *CalculateThicknessWindow::control(const QString &name) const { return controls_.value(name); }

// Looks a control up by name and gives it its class. It serves all the accessors below, and works
// only after CreateControls has run.
template <typename T>
T *CalculateThicknessWindow::controlAs(const char *name) const
{
    QWidget *w = controls_.value(QString::fromLatin1(name));
    // Checked in debug builds only: there a misspelled name or an accessor of the wrong class
    // stops at once.
    Q_ASSERT(w && qobject_cast<T *>(w));
    return static_cast<T *>(w);
}

// Name serves twice, as the method and, through #Name, as the key: BV_CONTROL(QLabel, Label4)
// defines Label4(), which looks up "Label4".
#define BV_CONTROL(Class, Name) \
    Class *CalculateThicknessWindow::Name() const { return controlAs<Class>(#Name); }

// One accessor for each row of the two tables, in table order. The class must be the one
// createControl makes for the row's Kind, such as QLineEdit for TextField.
BV_CONTROL(toolkit::TabPanel, TabPanel1)
BV_CONTROL(QGroupBox, GroupBox1)
BV_CONTROL(QLabel, Label4)
BV_CONTROL(QLabel, Label3)
BV_CONTROL(QLineEdit, TextFieldTapeAz)
BV_CONTROL(QLineEdit, TextFieldTapeSlope)
BV_CONTROL(QGroupBox, GroupBox2)
BV_CONTROL(QLabel, Label6)
BV_CONTROL(QLabel, Label5)
BV_CONTROL(QLineEdit, TextFieldTapeTop)
BV_CONTROL(QLineEdit, TextFieldTapeBase)
BV_CONTROL(QGroupBox, GroupBox3)
BV_CONTROL(QLineEdit, TextFieldGPSBaseLong)
BV_CONTROL(QLabel, Label7)
BV_CONTROL(QLineEdit, TextFieldGPSBaseLat)
BV_CONTROL(QLineEdit, TextFieldGPSBaseElev)
BV_CONTROL(QLabel, Label9)
BV_CONTROL(QLabel, Label8)
BV_CONTROL(QGroupBox, GroupBox4)
BV_CONTROL(QLineEdit, TextFieldGPSTopElev)
BV_CONTROL(QLineEdit, TextFieldGPSTopLat)
BV_CONTROL(QLineEdit, TextFieldGPSTopLong)
BV_CONTROL(QLabel, Label12)
BV_CONTROL(QLabel, Label11)
BV_CONTROL(QLabel, Label10)
BV_CONTROL(QLabel, Label14)
BV_CONTROL(QLabel, Label15)
BV_CONTROL(QLineEdit, TextFieldEyeHeight)
BV_CONTROL(QLineEdit, TextFieldEyeHeightNum)
BV_CONTROL(QLabel, Label16)
BV_CONTROL(QLabel, Label17)
BV_CONTROL(QLineEdit, TextFieldStaffLength)
BV_CONTROL(QLineEdit, TextFieldStaffNum)
BV_CONTROL(QLabel, Label18)
BV_CONTROL(QLabel, Label19)
BV_CONTROL(QLabel, LabelUnits)
BV_CONTROL(QLabel, LabelUnits1)
BV_CONTROL(QLabel, Label1)
BV_CONTROL(QLabel, Label2)
BV_CONTROL(QLineEdit, TextFieldStrike)
BV_CONTROL(QLineEdit, TextFieldDip)
BV_CONTROL(QPushButton, PushButton1)
BV_CONTROL(QPushButton, PushButton2)
BV_CONTROL(QLabel, LabelCalcThickness)
BV_CONTROL(QLabel, Label13)
