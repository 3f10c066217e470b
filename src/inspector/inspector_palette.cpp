#include "inspector/inspector_palette.h"

#include "app/doc_window_and_menu.h"
#include "inspector/colour_swatch.h"
#include "inspector/name_lith_type.h"
#include "model/computations.h"
#include "model/table_budget.h"
#include "model/type_editing.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "shell/shared_windows.h"
#include "toolkit/numbers.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/text.h"
#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/modal_sheets.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

// One command of the palette: it takes its section window once, at its start,
// and while it runs the palette does not rebind, even when one of the
// command's own dialogs takes the activation from it. A window under a modal
// dialog is no target.
class PaletteCommand {
public:
    explicit PaletteCommand(InspectorPalette *palette)
        : palette_(palette)
        , target_(palette->editableTarget())
    {
        ++palette->busy_;
    }
    ~PaletteCommand()
    {
        if (!palette_)
            return;
        // A section window that came to the front while the command ran is
        // served from now on.
        if (--palette_->busy_ == 0)
            palette_->follow(DocWindowAndMenu1::getFrontWindow());
    }
    PaletteCommand(const PaletteCommand &) = delete;
    PaletteCommand &operator=(const PaletteCommand &) = delete;

    // The section window, or nullptr once it is gone.
    Window1 *target() const { return target_; }
    // Whether the palette is still there (after a dialog).
    bool paletteAlive() const { return palette_; }
    // Whether the palette and its window are both still there, and the window
    // free of modal dialogs (after one of the command's own).
    bool alive() const { return palette_ && target_ && !toolkit::modalDialogOver(target_); }

private:
    QPointer<InspectorPalette> palette_;
    QPointer<Window1> target_;
};

namespace {

const QString kLithologies = QStringLiteral("Lithologies");
const QString kFormations = QStringLiteral("Formations");

QPointer<InspectorPalette> &openPalette()
{
    static QPointer<InspectorPalette> palette;
    return palette;
}

void repaintColumn(Window1 *t)
{
    if (t && t->Canvas1())
        t->Canvas1()->update();
}

// A drawing option as a slider shows it: its whole part, inside the range.
int sliderValue(double value, const QSlider *slider)
{
    if (!std::isfinite(value))
        return value > 0 ? slider->maximum() : slider->minimum();
    return int(std::clamp(std::trunc(value), double(slider->minimum()), double(slider->maximum())));
}

void setChecked(QAbstractButton *button, bool on)
{
    const QSignalBlocker quiet(button);
    button->setChecked(on);
}

void setSlider(QSlider *slider, int value)
{
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

int unitRow(const QString &unit)
{
    static const QStringList units = {QStringLiteral("m"), QStringLiteral("cm"), QStringLiteral("ft"),
                                      QStringLiteral("in")};
    return int(units.indexOf(unit));
}

// Carries the interval being added along with a table that lost an entry.
void remapPendingInterval(Window1 *t, model::TypeTable table, const model::TypeIndexMap &map)
{
    if (t->tempInterval)
        model::remapInterval(*t->tempInterval, table, map);
}

} // namespace

// ---- the shared instance -------------------------------------------------------------

InspectorPalette *InspectorPalette::existing() { return openPalette(); }

InspectorPalette *InspectorPalette::instance()
{
    if (!openPalette()) {
        auto *palette = new InspectorPalette;
        openPalette() = palette;
        palette->Event_Open();
        palette->show();
        // Shown, it has its frame: place it again with the frame counted.
        palette->placeBeside(palette->w);
    }
    return openPalette();
}

InspectorPalette::InspectorPalette()
    : QWidget(nullptr, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Opening the palette leaves the section window active: the palette takes
    // the activation only when the user clicks it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    Layout();
    CreateControls();
    bindMenuCommands();
}

void SharedWindows::showInspectorPalette(Window1 *chosenIn)
{
    const bool wasOpen = InspectorPalette::existing() != nullptr;
    InspectorPalette *palette = InspectorPalette::instance();
    // The palette serves the window the user asked for it in.
    if (chosenIn && palette->w != chosenIn)
        palette->bindTo(chosenIn);
    if (wasOpen) {
        palette->show();
        palette->raise();
    }
}

bool SharedWindows::closeInspectorPalette()
{
    InspectorPalette *palette = InspectorPalette::existing();
    if (!palette)
        return false;
    palette->close();
    return true;
}

void SharedWindows::sectionWindowActivated(Window1 *w)
{
    if (InspectorPalette *palette = InspectorPalette::existing())
        palette->follow(w);
}

void SharedWindows::reloadInspectorTypes(Window1 *w)
{
    InspectorPalette *palette = InspectorPalette::existing();
    if (palette && w && palette->w == w)
        palette->LoadLith();
}

// ---- window and controls -----------------------------------------------------------------

void InspectorPalette::Layout()
{
    setObjectName(QStringLiteral("InspectorPalette"));
    setWindowTitle(QStringLiteral("Inspector"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(292, 440);
}

void InspectorPalette::CreateControls() { CreateControls0(); }

void InspectorPalette::CreateControls0()
{
    using namespace toolkit;
    constexpr unsigned LT = LockLeft | LockTop;
    constexpr unsigned LTR = LT | LockRight;
    constexpr unsigned TR = LockTop | LockRight;
    auto *anchors = new AnchoredLayout(this);

    // Places a control at its window position: on a page of the tab panel
    // (page 1 or 2) it stands in the window, inside a group box it is a child
    // of the box.
    auto place = [&](QWidget *c, const char *name, QWidget *container, int page, int x, int y, int w,
                     int h, unsigned locks) {
        c->setObjectName(QString::fromLatin1(name));
        const QPoint origin = container == this ? QPoint() : container->pos();
        const QRect design(QPoint(x, y) - origin, QSize(w, h));
        c->setGeometry(design);
        anchors->add(c, container, design, locks);
        if (page > 0)
            tabPanel1_->addToPage(page - 1, c);
    };
    auto groupBox = [this](const char *title) {
        auto *box = new QGroupBox(QString::fromLatin1(title), this);
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        return box;
    };
    // Controls inside a group box keep the plain font of the window.
    auto inside = [](QWidget *c) {
        QFont plain = c->font();
        plain.setBold(false);
        c->setFont(plain);
        return c;
    };
    auto label = [](const QString &text, QWidget *parent) {
        auto *l = new QLabel(text, parent);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto small = [](QWidget *c) {
        QFont f = c->font();
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1.0));
        c->setFont(f);
        return c;
    };
    auto slider = [](QWidget *parent, int low, int high, int value) {
        auto *s = new QSlider(Qt::Horizontal, parent);
        s->setRange(low, high);
        s->setValue(value);
        s->setSingleStep(1);
        s->setPageStep(20);
        s->setTracking(true);
        s->setTickPosition(QSlider::NoTicks);
        return s;
    };

    tabPanel1_ = new TabPanel(this);
    tabPanel1_->setPageCaptions({QStringLiteral("Appearance"), QStringLiteral("Well Data")});
    place(tabPanel1_, "TabPanel1", this, 0, 0, 7, 292, 433, LockAll);

    // Appearance: units.
    popupMenuUnits_ = new QComboBox(this);
    popupMenuUnits_->addItems({QStringLiteral("m"), QStringLiteral("cm"), QStringLiteral("ft"),
                               QStringLiteral("in")});
    popupMenuUnits_->setCurrentIndex(0);
    place(popupMenuUnits_, "PopupMenuUnits", this, 1, 69, 47, 87, 20, LT);
    connect(popupMenuUnits_, &QComboBox::activated, this, [this] { PopupMenuUnits_Change(); });
    label7_ = label(QStringLiteral("Units: "), this);
    place(label7_, "Label7", this, 1, 20, 48, 44, 20, LT);

    // Appearance: the ragged right edge.
    groupBox2_ = groupBox("Ragged Right Edge");
    place(groupBox2_, "GroupBox2", this, 1, 10, 232, 272, 139, LT);
    checkBoxRaggedEdge_ = new QCheckBox(QStringLiteral("section has ragged edge"), groupBox2_);
    inside(checkBoxRaggedEdge_);
    checkBoxRaggedEdge_->setChecked(true);
    place(checkBoxRaggedEdge_, "CheckBoxRaggedEdge", groupBox2_, 0, 30, 257, 252, 20, LT);
    connect(checkBoxRaggedEdge_, &QCheckBox::clicked, this, [this] { CheckBoxRaggedEdge_Action(); });
    sliderRoughness_ = slider(groupBox2_, 0, 20, 10);
    place(sliderRoughness_, "SliderRoughness", groupBox2_, 0, 71, 289, 153, 23, LT);
    connect(sliderRoughness_, &QSlider::valueChanged, this, [this] { SliderRoughness_ValueChanged(); });
    sliderThickness_ = slider(groupBox2_, 10, 50, 30);
    place(sliderThickness_, "SliderThickness", groupBox2_, 0, 71, 316, 153, 23, LT);
    connect(sliderThickness_, &QSlider::valueChanged, this, [this] { SliderThickness_ValueChanged(); });
    checkBox2_ = new QCheckBox(QStringLiteral("plot schematic beds"), groupBox2_);
    inside(checkBox2_);
    place(checkBox2_, "CheckBox2", groupBox2_, 0, 30, 339, 174, 20, LT);
    connect(checkBox2_, &QCheckBox::clicked, this, [this] { CheckBox2_Action(); });
    label3_ = label(QStringLiteral("rough"), groupBox2_);
    place(small(inside(label3_)), "Label3", groupBox2_, 0, 236, 286, 34, 20, LT);
    label4_ = label(QStringLiteral("smooth"), groupBox2_);
    place(small(inside(label4_)), "Label4", groupBox2_, 0, 25, 286, 42, 20, LT);
    label6_ = label(QStringLiteral("thin"), groupBox2_);
    place(small(inside(label6_)), "Label6", groupBox2_, 0, 25, 313, 42, 20, LT);
    label5_ = label(QStringLiteral("thick"), groupBox2_);
    place(small(inside(label5_)), "Label5", groupBox2_, 0, 236, 313, 34, 20, LT);

    checkBox1_ = new QCheckBox(QStringLiteral("black line around interval"), this);
    place(checkBox1_, "CheckBox1", this, 1, 26, 376, 176, 20, LT);
    connect(checkBox1_, &QCheckBox::clicked, this, [this] { CheckBox1_Action(); });

    // Appearance: the types.
    groupBox1_ = groupBox("Lithologies");
    place(groupBox1_, "GroupBox1", this, 1, 10, 75, 272, 145, LTR);
    label1_ = label(QStringLiteral("Width:  1"), groupBox1_);
    place(inside(label1_), "Label1", groupBox1_, 0, 20, 143, 70, 20, LT);
    slider1_ = slider(groupBox1_, 1, 100, 50);
    place(slider1_, "Slider1", groupBox1_, 0, 91, 145, 150, 23, LTR);
    connect(slider1_, &QSlider::valueChanged, this, [this] { Slider1_ValueChanged(); });
    label2_ = label(QStringLiteral("100"), groupBox1_);
    label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(inside(label2_), "Label2", groupBox1_, 0, 243, 143, 29, 20, TR);
    popupMenu1_ = new QComboBox(groupBox1_);
    place(inside(popupMenu1_), "PopupMenu1", groupBox1_, 0, 20, 111, 187, 20, LTR);
    // A type chosen by the user, with the mouse or the keyboard, becomes the
    // chosen type; rows set from code never count as a choice.
    connect(popupMenu1_, &QComboBox::activated, this, [this] { PopupMenu1_Change(); });
    rectangle13_ = new ColourSwatch(groupBox1_);
    place(rectangle13_, "Rectangle13", groupBox1_, 0, 219, 111, 53, 22, TR);
    connect(rectangle13_, &ColourSwatch::released, this, [this] { Rectangle13_MouseUp(); });
    pushButtonRename_ = new QPushButton(QStringLiteral("Rename"), groupBox1_);
    place(inside(pushButtonRename_), "PushButtonRename", groupBox1_, 0, 20, 177, 75, 20, LT);
    connect(pushButtonRename_, &QPushButton::clicked, this, [this] { PushButtonRename_Action(); });
    pushButtonNew_ = new QPushButton(QStringLiteral("Add New"), groupBox1_);
    place(inside(pushButtonNew_), "PushButtonNew", groupBox1_, 0, 197, 177, 75, 20, LT);
    connect(pushButtonNew_, &QPushButton::clicked, this, [this] { PushButtonNew_Action(); });
    bevelButtonDelete_ = new QPushButton(QStringLiteral("Delete"), groupBox1_);
    {
        QPalette red = bevelButtonDelete_->palette();
        red.setColor(QPalette::ButtonText, Qt::red);
        bevelButtonDelete_->setPalette(red);
    }
    place(inside(bevelButtonDelete_), "BevelButtonDelete", groupBox1_, 0, 116, 176, 60, 22, LT);
    connect(bevelButtonDelete_, &QPushButton::clicked, this, [this] { BevelButtonDelete_Action(); });
    for (QPushButton *b : {pushButtonRename_, pushButtonNew_, bevelButtonDelete_})
        b->setAutoDefault(false);

    checkBoxOutlineOnly_ = new QCheckBox(QStringLiteral("Outline only, no colors"), this);
    place(checkBoxOutlineOnly_, "CheckBoxOutlineOnly", this, 1, 26, 408, 160, 20, LT);
    connect(checkBoxOutlineOnly_, &QCheckBox::clicked, this, [this] { CheckBoxOutlineOnly_Action(); });

    // Well Data: colour by.
    groupBox3_ = groupBox("Color By");
    place(groupBox3_, "GroupBox3", this, 2, 20, 45, 252, 66, LTR);
    radioButton1_ = new QRadioButton(QStringLiteral("Lithology"), groupBox3_);
    place(inside(radioButton1_), "RadioButton1", groupBox3_, 0, 40, 74, 86, 20, LT);
    connect(radioButton1_, &QRadioButton::clicked, this, [this] { RadioButton1_Action(); });
    radioButton2_ = new QRadioButton(QStringLiteral("Formation"), groupBox3_);
    place(inside(radioButton2_), "RadioButton2", groupBox3_, 0, 152, 74, 100, 20, LT);
    connect(radioButton2_, &QRadioButton::clicked, this, [this] { RadioButton2_Action(); });

    // Well Data: sonic velocities.
    groupBox4_ = groupBox("Sonic Velocities");
    place(groupBox4_, "GroupBox4", this, 2, 20, 137, 252, 182, LTR);
    checkBox5_ = new QCheckBox(QStringLiteral("Enable sonic velocities"), groupBox4_);
    place(inside(checkBox5_), "CheckBox5", groupBox4_, 0, 40, 173, 163, 20, LT);
    connect(checkBox5_, &QCheckBox::clicked, this, [this] { CheckBox5_Action(); });
    label9_ = label(QStringLiteral("This will make the sonic velocity text box visible in details even "
                                   "if you did not initially enter velocities with your well data"),
                    groupBox4_);
    label9_->setWordWrap(true);
    label9_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(small(inside(label9_)), "Label9", groupBox4_, 0, 60, 205, 192, 60, LT);
    checkBox3_ = new QCheckBox(QStringLiteral("plot in two-way time"), groupBox4_);
    place(inside(checkBox3_), "CheckBox3", groupBox4_, 0, 40, 277, 146, 20, LT);
    checkBox3_->hide();
    connect(checkBox3_, &QCheckBox::clicked, this, [this] { CheckBox3_Action(); });

    // Keyboard order on each page, as the controls stand.
    const QList<QWidget *> order = {popupMenuUnits_, checkBoxRaggedEdge_, sliderRoughness_,
                                    sliderThickness_, checkBox2_, checkBox1_, slider1_, popupMenu1_,
                                    pushButtonRename_, pushButtonNew_, bevelButtonDelete_,
                                    checkBoxOutlineOnly_, radioButton1_, radioButton2_, checkBox5_,
                                    checkBox3_};
    QWidget::setTabOrder(tabPanel1_->tabBar(), order.first());
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    anchors->apply();
}

void InspectorPalette::bindMenuCommands()
{
    // While the palette is the active window, the menu commands and their
    // shortcuts act on the section window it is bound to, with that window's
    // enabling: the palette only edits how that section looks.
    std::function<void(const QList<MenuEntry> &)> bindAll = [&](const QList<MenuEntry> &entries) {
        for (const MenuEntry &e : entries) {
            if (!e.children.isEmpty()) {
                bindAll(e.children);
                continue;
            }
            if (e.caption == QLatin1String("-"))
                continue;
            const QString name = e.name;
            mainMenuBar().bindWindowCommand(this, name, [this, name] {
                // A window waiting on a modal dialog takes no command from here.
                Window1 *t = w;
                return t && !toolkit::modalDialogOver(t) && t->handleMenuCommand(name);
            });
        }
    };
    bindAll(MainMenuBar::table());
    mainMenuBar().bindWindowEnabling(this, [this] {
        if (Window1 *t = w)
            t->Event_EnableMenuItems();
    });
}

// ---- window events --------------------------------------------------------------------------

void InspectorPalette::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activate();
        else
            Event_Deactivate();
    }
    QWidget::changeEvent(event);
}

void InspectorPalette::closeEvent(QCloseEvent *event)
{
    // Closing ends the shared instance at once: the next request builds a new
    // palette even before this one is gone.
    if (openPalette() == this)
        openPalette() = nullptr;
    Event_Close();
    event->accept();
}

void InspectorPalette::Event_Open() { RefreshMe(); }

void InspectorPalette::Event_Close()
{
    if (Window1 *t = w)
        t->inspectorIsVisible = false;
}

void InspectorPalette::Event_Activate()
{
    Window1 *t = w;
    if (t && t->section.hasInterval(t->intervalToDisplay))
        theLithology = std::as_const(t->section).intervalAt(t->intervalToDisplay).type;
    else
        theLithology = 0;
}

void InspectorPalette::Event_Deactivate()
{
    // The window taking the activation records itself as the front window
    // when its own activation arrives; look once that has happened.
    QTimer::singleShot(0, this, [this] {
        if (busy_ > 0 || isActiveWindow() || existing() != this)
            return;
        Window1 *front = DocWindowAndMenu1::getFrontWindow();
        if (front && front != w)
            RefreshMe();
    });
}

// ---- binding and the type list --------------------------------------------------------------

QPoint InspectorPalette::palettePlace(const QRect &available, const QSize &palette, const QRect &window,
                                      int top)
{
    const qint64 besideLeft = qint64(window.right()) + 1 + 10;
    const qint64 availableRight = qint64(available.right()) + 1;
    qint64 left = besideLeft + palette.width() <= availableRight
        ? besideLeft
        : qint64(window.right()) + 1 - palette.width() - 10;
    // A palette larger than the area keeps its top-left corner in it.
    left = std::clamp<qint64>(left, available.left(),
                              std::max<qint64>(available.left(), availableRight - palette.width()));
    const qint64 bottom = qint64(available.bottom()) + 1;
    const qint64 y = std::clamp<qint64>(top, available.top(),
                                        std::max<qint64>(available.top(), bottom - palette.height()));
    return {int(left), int(y)};
}

void InspectorPalette::RefreshMe() { bindTo(DocWindowAndMenu1::getFrontWindow()); }

void InspectorPalette::follow(Window1 *front)
{
    // A command keeps the window it started on while its own dialogs come and go.
    if (busy_ > 0 || !front || front == w)
        return;
    bindTo(front);
}

void InspectorPalette::bindTo(Window1 *target)
{
    for (const QMetaObject::Connection &c : {typesChanged_, titleChanged_})
        if (c)
            disconnect(c);
    // Only the window served holds the palette: closing one it has left
    // must not close it.
    if (Window1 *left = w; left && left != target)
        left->inspectorIsVisible = false;
    w = target;
    Window1 *t = w;
    showTitle();
    for (QWidget *page : {static_cast<QWidget *>(popupMenuUnits_), static_cast<QWidget *>(groupBox1_),
                          static_cast<QWidget *>(groupBox2_), static_cast<QWidget *>(checkBox1_),
                          static_cast<QWidget *>(checkBoxOutlineOnly_), static_cast<QWidget *>(groupBox3_),
                          static_cast<QWidget *>(groupBox4_)})
        page->setEnabled(t != nullptr);
    if (!t) {
        LoadLith();
        return;
    }
    t->inspectorIsVisible = true;
    belongTo(t);
    // Types replaced or merged by the window's own commands show at once, and
    // so do the unit and colouring that a read or an import brings along.
    typesChanged_ = connect(t, &Window1::typeTablesChanged, this, [this] {
        LoadLith();
        showWindowSettings();
    });
    titleChanged_ = connect(t, &QWidget::windowTitleChanged, this, [this] { showTitle(); });

    placeBeside(t);
    LoadLith();
    showWindowSettings();
}

void InspectorPalette::belongTo(Window1 *t)
{
    // The window system keeps a tool window above the window that owns it,
    // and no higher: owned by the window it serves, the palette is never
    // covered by it, while the windows of other programs still come above.
    // A palette not yet shown takes its owner as it is shown (showEvent).
    QWindow *palette = windowHandle();
    QWindow *owner = t->windowHandle();
    if (!palette || !owner || palette->transientParent() == owner)
        return;
    palette->setTransientParent(owner);
    // A window on the screen tells the window system of its new owner when
    // it is shown again.
    if (isVisible()) {
        hide();
        show();
    }
}

void InspectorPalette::showEvent(QShowEvent *event)
{
    // Here the palette's window exists and is not yet on the screen.
    Window1 *t = w;
    if (QWindow *palette = windowHandle(); palette && t && t->windowHandle())
        palette->setTransientParent(t->windowHandle());
    QWidget::showEvent(event);
}

void InspectorPalette::placeBeside(Window1 *t)
{
    if (!t)
        return;
    // Beside the window on the screen it stands on, and wholly visible.
    if (const QScreen *screen = t->screen() ? t->screen() : QGuiApplication::primaryScreen())
        move(palettePlace(screen->availableGeometry(), frameGeometry().size(), t->frameGeometry(), y()));
}

void InspectorPalette::showTitle()
{
    const Window1 *t = w;
    setWindowTitle(t ? QStringLiteral("Inspector: ") + t->windowTitle() : QStringLiteral("Inspector"));
}

void InspectorPalette::showWindowSettings()
{
    Window1 *t = w;
    if (!t)
        return;
    // The controls show the window's settings; showing them changes nothing.
    const model::Section &s = t->section;
    setChecked(checkBox1_, s.blackBorder);
    setChecked(checkBox2_, s.plotSchematic);
    setChecked(checkBoxRaggedEdge_, s.raggedEdge);
    setChecked(checkBoxOutlineOnly_, s.outlineOnly);
    setSlider(sliderRoughness_, sliderValue(s.roughness, sliderRoughness_));
    setSlider(sliderThickness_, sliderValue(s.thVar, sliderThickness_));
    if (const int row = unitRow(s.units); row >= 0) {
        const QSignalBlocker quiet(popupMenuUnits_);
        popupMenuUnits_->setCurrentIndex(row);
    }
    setChecked(radioButton2_, !s.colorByLithology);
    setChecked(radioButton1_, s.colorByLithology);
    setChecked(checkBox5_, s.hasVelocity);
    showVelocityControls(s.hasVelocity);
    setChecked(checkBox3_, s.myPlot.twoWayTime);
}

void InspectorPalette::LoadLith()
{
    Window1 *t = w;
    if (t)
        groupBox1_->setTitle(t->section.colorByLithology ? kLithologies : kFormations);
    refreshPopup(theLithology);
}

void InspectorPalette::refreshPopup(qint64 row)
{
    Window1 *t = w;
    QStringList names;
    if (t) {
        for (const model::Lithology &type : model::typesOf(t->section, model::colouringTable(t->section)))
            names << toolkit::shownPart(type.name); // a pop-up lays out every row it holds
    }
    const QSignalBlocker quiet(popupMenu1_);
    popupMenu1_->clear();
    popupMenu1_->addItems(names);
    const qint64 chosen = names.isEmpty() ? -1 : std::clamp<qint64>(row, 0, names.size() - 1);
    popupMenu1_->setCurrentIndex(int(chosen));
    if (chosen >= 0)
        theLithology = chosen;
    showSelectedType();
}

void InspectorPalette::showSelectedType()
{
    Window1 *t = w;
    const qint64 row = popupMenu1_->currentIndex();
    const model::TypeTable table = t ? model::colouringTable(t->section) : model::TypeTable::Lithology;
    const bool valid = t && model::hasType(t->section, table, row);
    setTypeControlsEnabled(valid);
    if (!valid)
        return;
    const model::Lithology &type = model::typesOf(t->section, table)[size_t(row)];
    rectangle13_->setFillColour(type.kolor);
    setSlider(slider1_, sliderValue(type.width, slider1_));
    label2_->setText(toolkit::decimalText(type.width));
}

Window1 *InspectorPalette::editableTarget()
{
    Window1 *t = w;
    if (t && toolkit::modalDialogOver(t)) {
        // The user's change did not take: the controls go back to the window's state.
        QApplication::beep();
        showWindowSettings();
        showSelectedType();
        return nullptr;
    }
    return t;
}

void InspectorPalette::setTypeControlsEnabled(bool enabled)
{
    for (QWidget *c : {static_cast<QWidget *>(rectangle13_), static_cast<QWidget *>(slider1_),
                       static_cast<QWidget *>(pushButtonRename_), static_cast<QWidget *>(bevelButtonDelete_)})
        c->setEnabled(enabled);
}

// ---- type selection, colour and width -----------------------------------------------------

void InspectorPalette::PopupMenu1_Change()
{
    const qint64 row = popupMenu1_->currentIndex();
    if (row < 0)
        return;
    theLithology = row;
    showSelectedType();
}

void InspectorPalette::Slider1_ValueChanged()
{
    Window1 *t = editableTarget();
    if (!t)
        return;
    const model::TypeTable table = model::colouringTable(t->section);
    const qint64 row = popupMenu1_->currentIndex();
    if (!model::typeAt(t->section, table, row))
        return;
    const int v = slider1_->value();
    model::typeAt(t->section, table, row)->width = v;
    label2_->setText(QString::number(v));
    repaintColumn(t);
}

void InspectorPalette::Rectangle13_MouseUp()
{
    PaletteCommand command(this);
    const qint64 row = popupMenu1_->currentIndex();
    if (!command.target() || !model::hasType(command.target()->section,
                                             model::colouringTable(command.target()->section), row))
        return;
    const std::optional<model::Color> chosen =
        toolkit::prompts().pickColor(this, QStringLiteral("Select a Color"), rectangle13_->fillColour());
    if (!chosen || !command.alive())
        return;
    Window1 *t = command.target();
    const model::TypeTable table = model::colouringTable(t->section);
    if (!model::typeAt(t->section, table, row))
        return;
    rectangle13_->setFillColour(*chosen);
    model::typeAt(t->section, table, row)->kolor = *chosen;
    repaintColumn(t);
}

// ---- adding, renaming and deleting types ----------------------------------------------------

void InspectorPalette::PushButtonNew_Action()
{
    PaletteCommand command(this);
    if (!command.target())
        return;
    newName.clear();
    const bool formationMode = groupBox1_->title() != kLithologies;
    const std::optional<TypeName> named = NameLithType::ask(this, formationMode, newName);
    if (!command.alive())
        return;
    Window1 *t = command.target();
    if (!named) {
        repaintColumn(t);
        return;
    }
    newName = named->name;
    model::Lithology type;
    type.name = named->name;
    type.type = named->lithClass;
    type.group = named->group;
    type.kolor = named->colour;
    type.width = model::kFallbackTypeWidth;
    const model::TypeTable table = model::colouringTable(t->section);
    // From here a failure would leave the lists and pop-ups behind the table.
    const toolkit::ChangeBegun change;
    theLithology = model::addType(t->section, table, type);
    refreshPopup(theLithology);
    if (table == model::TypeTable::Lithology)
        t->rebuildLithPopupKeepingEntry(nullptr);
    repaintColumn(t);
}

void InspectorPalette::PushButtonRename_Action()
{
    PaletteCommand command(this);
    const qint64 chosen = popupMenu1_->currentIndex();
    if (!command.target())
        return;
    const model::Lithology *type = model::typeAt(command.target()->section,
                                                 model::colouringTable(command.target()->section), chosen);
    if (!type)
        return;
    const bool formationMode = groupBox1_->title() != kLithologies;
    // The sheet offers the chosen type's own name, never an earlier answer:
    // OK at once then changes nothing, where another type's name would merge.
    const QString ownName = type->name;
    const std::optional<TypeName> named = NameLithType::ask(this, formationMode, ownName);
    if (!command.alive())
        return;
    if (!named) {
        newName.clear();
        return;
    }
    newName = named->name;
    // Its own name given back as it stood is no rename, also where another
    // type bears that name in another letter case: it would merge with it.
    if (named->name == ownName)
        return;
    Window1 *t = command.target();
    const model::TypeTable table = model::colouringTable(t->section);
    // Every interval of the type writes the name it takes: a longer name
    // grows the saved table by as many characters in each of them.
    const model::TableSize after = model::tableSizeAfterRename(t->section, table, chosen, named->name);
    if (const std::optional<QString> refusal = model::tooLargeToReadBack(
            after, QStringLiteral("\"%1\" was not renamed. Nothing was changed.").arg(ownName))) {
        toolkit::prompts().message(this, *refusal);
        return;
    }
    const toolkit::ChangeBegun change;
    const std::optional<model::RenameOutcome> outcome =
        model::renameOrMergeType(t->section, table, chosen, named->name);
    if (!outcome)
        return;
    model::keepTableSize(t->section, after);
    if (outcome->merged)
        remapPendingInterval(t, table, outcome->map);
    // An interval being entered keeps its entry; a shown one is shown anew.
    if (t->addingInterval) {
        t->rebuildLithPopupKeepingEntry(table == model::TypeTable::Lithology ? &outcome->map : nullptr);
        if (table == model::TypeTable::Formation) {
            const QSignalBlocker quiet(t->TextFieldName());
            t->TextFieldName()->setText(model::followRename(t->TextFieldName()->text(), *outcome));
        }
    } else
        t->FillIntervalDetails();
    // The rows stay; the names they show changed.
    t->refreshIntervalsListBox(sectionlists::RowChange::Changed, 1, t->nIntervals());
    refreshPopup(outcome->typeIndex);
    repaintColumn(t);
}

void InspectorPalette::BevelButtonDelete_Action()
{
    PaletteCommand command(this);
    Window1 *t = command.target();
    if (!t)
        return;
    const model::TypeTable table = model::colouringTable(t->section);
    const qint64 chosen = popupMenu1_->currentIndex();
    if (const auto refusal = model::deletionRefusal(t->section, table, chosen)) {
        switch (*refusal) {
        case model::DeleteRefusal::NoSuchType:
            return;
        case model::DeleteRefusal::LastLithologyType:
            toolkit::prompts().message(this, QStringLiteral("There must be at least one lithology type. "
                                                            "Rename this last one to be whatever you want"));
            return;
        case model::DeleteRefusal::TypeInUse:
            toolkit::prompts().message(this, QStringLiteral("Sorry. You can only delete lithologies which "
                                                            "have no intervals assigned to them. Nothing "
                                                            "was deleted."));
            return;
        }
    }
    if (!toolkit::confirmDeletion(this,
                                  QStringLiteral("Are you sure that you want to delete this lithology type?"),
                                  QStringLiteral("This action cannot be undone."))
        || !command.alive())
        return;
    const toolkit::ChangeBegun change;
    const std::optional<model::TypeIndexMap> map = model::deleteType(t->section, table, chosen);
    if (!map)
        return;
    remapPendingInterval(t, table, *map);
    refreshPopup(chosen);
    t->rebuildLithPopupKeepingEntry(table == model::TypeTable::Lithology ? &*map : nullptr);
    repaintColumn(t);
}

// ---- drawing options ----------------------------------------------------------------------------

void InspectorPalette::CheckBoxRaggedEdge_Action()
{
    Window1 *t = editableTarget();
    if (!t)
        return;
    t->section.raggedEdge = checkBoxRaggedEdge_->isChecked();
    // Schematic beds stand on the steps of the ragged edge.
    if (!t->section.raggedEdge) {
        setChecked(checkBox2_, false);
        t->section.plotSchematic = false;
    }
    repaintColumn(t);
}

void InspectorPalette::SliderRoughness_ValueChanged()
{
    if (Window1 *t = editableTarget()) {
        t->section.roughness = sliderRoughness_->value();
        repaintColumn(t);
    }
}

void InspectorPalette::SliderThickness_ValueChanged()
{
    if (Window1 *t = editableTarget()) {
        t->section.thVar = sliderThickness_->value();
        repaintColumn(t);
    }
}

void InspectorPalette::CheckBox2_Action()
{
    Window1 *t = editableTarget();
    if (!t)
        return;
    t->section.plotSchematic = checkBox2_->isChecked();
    // Schematic beds are drawn with the black line.
    if (t->section.plotSchematic) {
        t->section.blackBorder = true;
        setChecked(checkBox1_, true);
    }
    repaintColumn(t);
}

void InspectorPalette::CheckBox1_Action()
{
    Window1 *t = editableTarget();
    if (!t)
        return;
    t->section.blackBorder = checkBox1_->isChecked();
    if (!t->section.blackBorder) {
        t->section.plotSchematic = false;
        setChecked(checkBox2_, false);
    }
    repaintColumn(t);
}

void InspectorPalette::CheckBoxOutlineOnly_Action()
{
    if (Window1 *t = editableTarget()) {
        t->section.outlineOnly = checkBoxOutlineOnly_->isChecked();
        repaintColumn(t);
    }
}

// ---- unit ---------------------------------------------------------------------------------------

void InspectorPalette::PopupMenuUnits_Change()
{
    PaletteCommand command(this);
    Window1 *t = command.target();
    if (!t || popupMenuUnits_->currentIndex() < 0)
        return;
    const QString oldUnit = t->section.units;
    const QString newUnit = popupMenuUnits_->currentText();
    t->section.units = newUnit;
    if (!model::unitChangeConverts(t->section, oldUnit, newUnit))
        return;
    toolkit::ConfirmRequest request;
    request.icon = toolkit::ConfirmIcon::Caution;
    request.message = QStringLiteral("The units of all entered data will be recalculated in the new units!");
    // The question names the section it converts: the palette serves the
    // front window, and the user should see which one that is.
    request.explanation =
        QStringLiteral("\"%1\" goes from %2 to %3. ").arg(t->windowTitle(), oldUnit, newUnit)
        + QStringLiteral("Click Cancel if you don't want to change the entered data. ");
    request.actionButton = QStringLiteral("Convert");
    request.cancelButton = QStringLiteral("Cancel");
    const toolkit::ConfirmAnswer answer = toolkit::prompts().confirm(nullptr, request);
    if (answer == toolkit::ConfirmAnswer::Action && command.alive()) {
        const QString refused = t->convertUnits(oldUnit, newUnit);
        if (refused.isEmpty())
            return;
        toolkit::prompts().message(this, refused);
    }
    // The data stay in the old unit: so does the section. The column may have
    // been drawn in the new unit while the question was up.
    if (Window1 *target = command.target()) {
        target->section.units = oldUnit;
        repaintColumn(target);
    }
    if (!command.paletteAlive())
        return;
    if (const int row = unitRow(oldUnit); row >= 0) {
        const QSignalBlocker quiet(popupMenuUnits_);
        popupMenuUnits_->setCurrentIndex(row);
    }
}

// ---- colour by ----------------------------------------------------------------------------------

void InspectorPalette::RadioButton1_Action()
{
    Window1 *t = editableTarget();
    if (!t || !radioButton1_->isChecked())
        return;
    t->section.colorByLithology = true;
    groupBox1_->setTitle(kLithologies);
    theLithology = 0;
    LoadLith();
    t->refreshIntervalsListBox(sectionlists::RowChange::Changed, 1, t->nIntervals());
    // The boxes and the legend take the lithologies' colours.
    repaintColumn(t);
}

void InspectorPalette::RadioButton2_Action()
{
    PaletteCommand command(this);
    Window1 *t = command.target();
    if (!t || !radioButton2_->isChecked())
        return;
    if (t->section.FmType.empty()) {
        toolkit::prompts().message(this, QStringLiteral("No formation names have been added!"));
        // Neither button stays chosen until the palette shows a window again.
        radioButton2_->setAutoExclusive(false);
        setChecked(radioButton2_, false);
        radioButton2_->setAutoExclusive(true);
        return;
    }
    t->section.colorByLithology = false;
    groupBox1_->setTitle(kFormations);
    theLithology = 0;
    LoadLith();
    t->refreshIntervalsListBox(sectionlists::RowChange::Changed, 1, t->nIntervals());
    repaintColumn(t);
}

// ---- sonic velocities and two-way time ------------------------------------------------------

void InspectorPalette::showVelocityControls(bool on)
{
    checkBox3_->setVisible(on);
    Window1 *t = w;
    // The velocity field lies on the interval page; that page sets it from
    // the section whenever it is opened.
    if (t && t->TabPanel1()->value() == 1) {
        t->LabelVelocity()->setVisible(on);
        t->TextFieldVelocity()->setVisible(on);
    }
}

void InspectorPalette::CheckBox5_Action()
{
    Window1 *t = editableTarget();
    if (!t)
        return;
    const bool on = checkBox5_->isChecked();
    t->section.hasVelocity = on;
    showVelocityControls(on);
    // With two-way time on, the heights drawn change with the switch.
    repaintColumn(t);
}

void InspectorPalette::CheckBox3_Action()
{
    PaletteCommand command(this);
    Window1 *t = command.target();
    if (!t)
        return;
    const qint64 withVelocity = model::intervalsWithVelocity(t->section);
    if (checkBox3_->isChecked()) {
        if (withVelocity == 0) {
            toolkit::prompts().message(this, QStringLiteral("No velocities have been entered!"));
            setChecked(checkBox3_, false);
        } else if (withVelocity < t->nIntervals()) {
            toolkit::prompts().message(
                this, QStringLiteral("Not all intervals have velocities! Enter the rest or use extrapolate "
                                     "velocities (Well Data submenu)\n\nThe section only shows those "
                                     "intervals with velocities."));
        }
    }
    if (!command.alive())
        return;
    t->section.myPlot.twoWayTime = checkBox3_->isChecked();
    t->fitToScreen = true;
    repaintColumn(t);
}
