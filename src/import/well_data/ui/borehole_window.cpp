// The well-data sheet: its frame with the shared menu bar, its 33 controls
// built from two creation tables, pasting into the grid, the column pop-ups
// and OK, which hands the grid and the fields to welldata::importWell and
// brings the section window up to date.

#include "import/well_data/ui/borehole_window.h"

#include "import/ui/fitted_cells.h"
#include "import/well_data/ui/well_grid_model.h"
#include "import/well_data/well_import.h"
#include "import/well_data/well_table.h"
#include "model/interval_editing.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "shell/shared_windows.h"
#include "toolkit/dates.h"
#include "toolkit/logging.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/random.h"
#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/control_builder.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>
#include <optional>

namespace {

// The open sheets, at most one over each section window: the command chosen in
// another window must add the well to that window, not to the one a sheet is
// open over.
QList<QPointer<BoreholeWindow>> &openSheets()
{
    static QList<QPointer<BoreholeWindow>> open;
    return open;
}

enum class Kind { PushButton, Listbox, Label, TextField, RadioButton, PopupMenu, GroupBox };

enum Flag : unsigned {
    RightAligned = 1u << 0,
    Bold = 1u << 1,
    DefaultButton = 1u << 2,
    On = 1u << 3, // a radio button that starts chosen
};

constexpr unsigned LT = toolkit::LockLeft | toolkit::LockTop;
constexpr unsigned LTR = LT | toolkit::LockRight;
constexpr unsigned TR = toolkit::LockTop | toolkit::LockRight;
constexpr unsigned LRB = toolkit::LockLeft | toolkit::LockRight | toolkit::LockBottom;
constexpr unsigned RB = toolkit::LockRight | toolkit::LockBottom;
constexpr unsigned LB = toolkit::LockLeft | toolkit::LockBottom;

constexpr int kWidth = 600;
constexpr int kHeight = 544;
constexpr int kColumnWidth = 110;
const QColor kStripe(0xF3, 0xF6, 0xFA);

// Paints the grid's cell backgrounds through the sheet before the cell's
// text, which is fitted to its cell.
class CellBackgrounds final : public importui::FittedCells {
public:
    CellBackgrounds(BoreholeWindow *sheet, QObject *parent)
        : importui::FittedCells(parent)
        , sheet_(sheet)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        painter->translate(option.rect.topLeft());
        sheet_->Listbox1_CellBackgroundPaint(*painter, option.rect.size(), index.row(), index.column());
        painter->restore();
        importui::FittedCells::paint(painter, option, index);
    }

private:
    BoreholeWindow *sheet_;
};

} // namespace

struct BoreholeWindow::ControlEntry {
    Kind kind;
    const char *name;
    const char *parent; // "" for the content area
    int left, top, width, height; // from the content area's top left, at the opening size
    unsigned anchors;
    const char *text; // a pop-up's rows separated by TABs
    unsigned flags = 0;
};

// clang-format off
static const BoreholeWindow::ControlEntry kControls0[] = {
    {Kind::PushButton,  "PushButton1",     "",          500, 504,  80,  20, RB,  "OK", DefaultButton},
    {Kind::PushButton,  "PushButton2",     "",           20, 504,  80,  20, LB,  "Cancel"},
    {Kind::Listbox,     "Listbox1",        "",           20, 150, 560, 248, LRB, ""},
    {Kind::Label,       "Label1",          "",           20,  20,  80,  20, LT,  "Well Name:"},
    {Kind::TextField,   "TextField1",      "",          102,  19, 478,  22, LTR, ""},
    {Kind::Label,       "Label2",          "",           20,  52,  70,  20, LT,  "Longitude:"},
    {Kind::Label,       "Label3",          "",          224,  52,  61,  20, LT,  "Latitude:"},
    {Kind::Label,       "Label4",          "",          409,  52,  70,  20, TR,  "Elevation:"},
    {Kind::TextField,   "TextField2",      "",          102,  51, 100,  22, LT,  ""},
    {Kind::TextField,   "TextField3",      "",          288,  51, 100,  22, LT,  ""},
    {Kind::TextField,   "TextField4",      "",          479,  51, 100,  22, TR,  ""},
    {Kind::Label,       "Label5",          "",           20,  84,  60,  20, LT,  "Tops are"},
    {Kind::RadioButton, "RadioButton1",    "",          102,  84, 100,  20, LT,  "Depths", On},
    {Kind::RadioButton, "RadioButton2",    "",          224,  84, 100,  20, LT,  "Elevations"},
    {Kind::PopupMenu,   "PopupMenuUnits2", "",          493,  85,  87,  20, LT,  "m\tcm\tft\tin"},
    {Kind::Label,       "Label9",          "",          444,  84,  44,  20, LT,  "Units: "},
    {Kind::GroupBox,    "GroupBox1",       "",           20, 410, 560,  82, LRB, "Assign Columns", Bold},
    // The column pop-ups get the grid's column numbers as the sheet opens.
    {Kind::PopupMenu,   "PopupMenu1",      "GroupBox1", 118, 437,  70,  20, LT,  ""},
    {Kind::Label,       "Label10",         "GroupBox1",  40, 437,  72,  20, LT,  "Formation:"},
    {Kind::Label,       "Label11",         "GroupBox1",  40, 465,  66,  20, LT,  "Top:"},
    {Kind::PopupMenu,   "PopupMenu2",      "GroupBox1", 118, 464,  70,  20, LT,  ""},
    {Kind::Label,       "Label12",         "GroupBox1", 231, 437,  69,  20, LT,  "Lithology:"},
    {Kind::Label,       "Label13",         "GroupBox1", 231, 465,  69,  20, LT,  "Strike:"},
    {Kind::PopupMenu,   "PopupMenu3",      "GroupBox1", 299, 437,  70,  20, LT,  ""},
    {Kind::PopupMenu,   "PopupMenu4",      "GroupBox1", 299, 464,  70,  20, LT,  ""},
    {Kind::Label,       "Label14",         "GroupBox1", 430, 437,  57,  20, LT,  "Dip:"},
    {Kind::PopupMenu,   "PopupMenu5",      "GroupBox1", 490, 437,  70,  20, LT,  ""},
    {Kind::Label,       "Label15",         "GroupBox1", 430, 465,  57,  20, LT,  "Velocity:"},
    {Kind::PopupMenu,   "PopupMenu6",      "GroupBox1", 490, 464,  70,  20, LT,  ""},
    {Kind::Label,       "Label16",         "",           20, 116,  80,  20, LT,  "Total Depth:"},
};

static const BoreholeWindow::ControlEntry kControls1[] = {
    {Kind::TextField,   "TextFieldTotalDepth", "",      102, 114, 100,  22, LT,  ""},
    {Kind::Label,       "Label17",             "",      336, 116, 131,  20, TR,  "# of Header Lines:", RightAligned},
    {Kind::TextField,   "TextFieldNheader",    "",      479, 114, 100,  22, TR,  "0"},
};
// clang-format on

// ---- one sheet for each section window ------------------------------------------------

BoreholeWindow *BoreholeWindow::existing(Window1 *over)
{
    for (const QPointer<BoreholeWindow> &sheet : std::as_const(openSheets()))
        if (sheet && (!over || sheet->w == over))
            return sheet;
    return nullptr;
}

BoreholeWindow *BoreholeWindow::instance(Window1 *w)
{
    if (!w)
        return nullptr;
    if (BoreholeWindow *open = existing(w))
        return open;
    auto *sheet = new BoreholeWindow(w);
    openSheets().append(sheet);
    return sheet;
}

void SharedWindows::showWellDataSheet(Window1 *w)
{
    BoreholeWindow *sheet = BoreholeWindow::instance(w);
    if (!sheet)
        return;
    // Shown without waiting: the sheet stays open while the user pastes and
    // assigns, and its own OK or Cancel ends it.
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

BoreholeWindow::BoreholeWindow(Window1 *target)
    : QDialog(target)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    Event_Open(target);
    bindHandlers();
}

void BoreholeWindow::done(int result)
{
    openSheets().removeIf([this](const QPointer<BoreholeWindow> &sheet) { return !sheet || sheet == this; });
    QDialog::done(result);
}

// ---- the frame and the controls ---------------------------------------------------

void BoreholeWindow::Layout()
{
    setObjectName(QStringLiteral("BoreholeWindow"));
    setWindowTitle(QStringLiteral("Add Well Data"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window's own limits are those of its content below the menu bar.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("ContentArea"));
    content_->setMinimumSize(kWidth, 200);
    content_->setMaximumSize(kWidth, 32000);
    content_->resize(kWidth, kHeight);
    layout->addWidget(content_);
    mainMenuBar().installOn(this);
    resize(kWidth, kHeight + layout->menuBar()->sizeHint().height());
}

void BoreholeWindow::CreateControls()
{
    anchors_ = new toolkit::AnchoredLayout(content_);
    CreateControls0();
    CreateControls1();
    setUpGrid();
    setUpFocusOrder();
    anchors_->apply();
}

void BoreholeWindow::CreateControls0()
{
    for (const ControlEntry &entry : kControls0)
        createControl(entry);
}

void BoreholeWindow::CreateControls1()
{
    for (const ControlEntry &entry : kControls1)
        createControl(entry);
    // Up to three digits: the number of header lines above the first well row.
    TextFieldNheader()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), TextFieldNheader()));
}

void BoreholeWindow::createControl(const ControlEntry &entry)
{
    const toolkit::ControlPlace place{entry.name, entry.parent, 0,
                                      QRect(entry.left, entry.top, entry.width, entry.height), entry.anchors};
    toolkit::ControlBuilder builder(content_, *anchors_, controls_);
    QWidget *c = builder.add(place, [&entry](QWidget *parent) -> QWidget * {
        switch (entry.kind) {
        case Kind::PushButton:
            return new QPushButton(parent);
        case Kind::Listbox:
            return new QTableView(parent);
        case Kind::Label:
            return new QLabel(parent);
        case Kind::TextField:
            return new QLineEdit(parent);
        case Kind::RadioButton:
            return new QRadioButton(parent);
        case Kind::PopupMenu:
            return new QComboBox(parent);
        case Kind::GroupBox:
            return new QGroupBox(parent);
        }
        return nullptr;
    });

    // A group box's bold caption is not passed on to what it holds.
    QFont font = c->font();
    font.setBold(entry.flags & Bold);
    c->setFont(font);

    const QString text = QString::fromUtf8(entry.text);
    switch (entry.kind) {
    case Kind::PushButton: {
        auto *button = static_cast<QPushButton *>(c);
        button->setText(text);
        button->setAutoDefault(false);
        button->setDefault(entry.flags & DefaultButton);
        break;
    }
    case Kind::Listbox:
        break;
    case Kind::Label: {
        auto *label = static_cast<QLabel *>(c);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setAlignment((entry.flags & RightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        break;
    }
    case Kind::TextField:
        static_cast<QLineEdit *>(c)->setText(text);
        break;
    case Kind::RadioButton: {
        auto *radio = static_cast<QRadioButton *>(c);
        radio->setText(text);
        radio->setChecked(entry.flags & On);
        break;
    }
    case Kind::PopupMenu:
        if (!text.isEmpty())
            static_cast<QComboBox *>(c)->addItems(text.split(QLatin1Char('\t')));
        break;
    case Kind::GroupBox:
        static_cast<QGroupBox *>(c)->setTitle(text);
        break;
    }
}

void BoreholeWindow::setUpGrid()
{
    QTableView *view = Listbox1();
    // Set up as every list box is, then given the grid's own model, which
    // keeps each row only as wide as its line.
    toolkit::ListboxOptions options;
    options.headings = QStringList(5, QString());
    toolkit::ListboxModel *listbox = toolkit::setUpListbox(view, options);
    grid_ = new welldataui::WellGridModel(5, view);
    view->setModel(grid_);
    delete listbox;
    // A table of any width scrolls sideways; each column keeps its own width.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    view->setItemDelegate(new CellBackgrounds(this, view));
}

// The focus runs from OK and Cancel through the grid, the well's fields and
// choices, the column pop-ups, and ends in the total depth and header count.
void BoreholeWindow::setUpFocusOrder()
{
    QWidget *chain[] = {
        PushButton1(), PushButton2(), Listbox1(), TextField1(), TextField2(), TextField3(),
        TextField4(), RadioButton1(), RadioButton2(), PopupMenuUnits2(), PopupMenu1(),
        PopupMenu2(), PopupMenu3(), PopupMenu4(), PopupMenu5(), PopupMenu6(),
        TextFieldTotalDepth(), TextFieldNheader(),
    };
    for (size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void BoreholeWindow::bindHandlers()
{
    connect(PushButton1(), &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2(), &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(Listbox1(), &QTableView::clicked, this,
            [this](const QModelIndex &index) { Listbox1_CellClick(index.row(), index.column()); });
    connect(RadioButton1(), &QRadioButton::clicked, this, [this] { RadioButton1_Action(); });
    connect(RadioButton2(), &QRadioButton::clicked, this, [this] { RadioButton2_Action(); });
    // OK waits for the two columns every interval needs.
    for (QComboBox *popup : {PopupMenu1(), PopupMenu2()})
        connect(popup, &QComboBox::currentIndexChanged, this, [this] { updateOkEnabled(); });
}

void BoreholeWindow::AddMenuHandlers()
{
    MainMenuBar &bar = mainMenuBar();
    bar.bindWindowCommand(this, QStringLiteral("EditPaste"), [this] { return EditPaste_Action(); });
    bar.bindWindowEnabling(this, [this] { Event_EnableMenuItems(); });
}

// ---- accessors ------------------------------------------------------------------------

QWidget *BoreholeWindow::control(const QString &name) const { return controls_.value(name); }

template <typename T>
T *BoreholeWindow::controlAs(const char *name) const
{
    return qobject_cast<T *>(controls_.value(QString::fromLatin1(name)));
}

QPushButton *BoreholeWindow::PushButton1() const { return controlAs<QPushButton>("PushButton1"); }
QPushButton *BoreholeWindow::PushButton2() const { return controlAs<QPushButton>("PushButton2"); }
QTableView *BoreholeWindow::Listbox1() const { return controlAs<QTableView>("Listbox1"); }
QLabel *BoreholeWindow::Label1() const { return controlAs<QLabel>("Label1"); }
QLineEdit *BoreholeWindow::TextField1() const { return controlAs<QLineEdit>("TextField1"); }
QLabel *BoreholeWindow::Label2() const { return controlAs<QLabel>("Label2"); }
QLabel *BoreholeWindow::Label3() const { return controlAs<QLabel>("Label3"); }
QLabel *BoreholeWindow::Label4() const { return controlAs<QLabel>("Label4"); }
QLineEdit *BoreholeWindow::TextField2() const { return controlAs<QLineEdit>("TextField2"); }
QLineEdit *BoreholeWindow::TextField3() const { return controlAs<QLineEdit>("TextField3"); }
QLineEdit *BoreholeWindow::TextField4() const { return controlAs<QLineEdit>("TextField4"); }
QLabel *BoreholeWindow::Label5() const { return controlAs<QLabel>("Label5"); }
QRadioButton *BoreholeWindow::RadioButton1() const { return controlAs<QRadioButton>("RadioButton1"); }
QRadioButton *BoreholeWindow::RadioButton2() const { return controlAs<QRadioButton>("RadioButton2"); }
QComboBox *BoreholeWindow::PopupMenuUnits2() const { return controlAs<QComboBox>("PopupMenuUnits2"); }
QLabel *BoreholeWindow::Label9() const { return controlAs<QLabel>("Label9"); }
QGroupBox *BoreholeWindow::GroupBox1() const { return controlAs<QGroupBox>("GroupBox1"); }
QComboBox *BoreholeWindow::PopupMenu1() const { return controlAs<QComboBox>("PopupMenu1"); }
QLabel *BoreholeWindow::Label10() const { return controlAs<QLabel>("Label10"); }
QLabel *BoreholeWindow::Label11() const { return controlAs<QLabel>("Label11"); }
QComboBox *BoreholeWindow::PopupMenu2() const { return controlAs<QComboBox>("PopupMenu2"); }
QLabel *BoreholeWindow::Label12() const { return controlAs<QLabel>("Label12"); }
QLabel *BoreholeWindow::Label13() const { return controlAs<QLabel>("Label13"); }
QComboBox *BoreholeWindow::PopupMenu3() const { return controlAs<QComboBox>("PopupMenu3"); }
QComboBox *BoreholeWindow::PopupMenu4() const { return controlAs<QComboBox>("PopupMenu4"); }
QLabel *BoreholeWindow::Label14() const { return controlAs<QLabel>("Label14"); }
QComboBox *BoreholeWindow::PopupMenu5() const { return controlAs<QComboBox>("PopupMenu5"); }
QLabel *BoreholeWindow::Label15() const { return controlAs<QLabel>("Label15"); }
QComboBox *BoreholeWindow::PopupMenu6() const { return controlAs<QComboBox>("PopupMenu6"); }
QLabel *BoreholeWindow::Label16() const { return controlAs<QLabel>("Label16"); }
QLineEdit *BoreholeWindow::TextFieldTotalDepth() const { return controlAs<QLineEdit>("TextFieldTotalDepth"); }
QLabel *BoreholeWindow::Label17() const { return controlAs<QLabel>("Label17"); }
QLineEdit *BoreholeWindow::TextFieldNheader() const { return controlAs<QLineEdit>("TextFieldNheader"); }

welldataui::WellGridModel *BoreholeWindow::grid() const { return grid_; }

// ---- opening, the pop-ups and the menu ------------------------------------------------

void BoreholeWindow::Event_Open(Window1 *target)
{
    w = target;
    setPopUps(4);
    applyColumnWidths();
    // Ctrl+V right away fills the grid, not a field.
    Listbox1()->setFocus();
}

void BoreholeWindow::setPopUps(qint64 n)
{
    QStringList columns;
    for (qint64 i = 0; i <= n; ++i) {
        columns.append(QString::number(i));
        if (i == 0)
            ss = QStringLiteral("110");
        else
            ss += QStringLiteral(",110");
    }
    for (QComboBox *popup : {PopupMenu1(), PopupMenu2(), PopupMenu3(), PopupMenu4(), PopupMenu5(), PopupMenu6()}) {
        const QSignalBlocker block(popup);
        popup->clear();
        popup->addItems(columns);
        // The user chooses every column afresh.
        popup->setCurrentIndex(-1);
    }
    updateOkEnabled();
}

void BoreholeWindow::applyColumnWidths()
{
    QHeaderView *header = Listbox1()->horizontalHeader();
    const QStringList widths = ss.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int c = 0; c < widths.size() && c < header->count(); ++c)
        header->resizeSection(c, widths.at(c).toInt());
}

void BoreholeWindow::updateOkEnabled()
{
    PushButton1()->setEnabled(PopupMenu1()->currentIndex() >= 0 && PopupMenu2()->currentIndex() >= 0);
}

void BoreholeWindow::Event_EnableMenuItems()
{
    MainMenuBar &bar = mainMenuBar();
    // The sheet serves Paste; the editing commands act on a field being typed
    // in; the section windows' commands wait until one of them is in front.
    QStringList keep{QStringLiteral("EditPaste")};
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (field && isAncestorOf(field))
        keep << QStringLiteral("EditUndo") << QStringLiteral("EditCut") << QStringLiteral("EditCopy")
             << QStringLiteral("EditClear") << QStringLiteral("EditSelectAll");
    bar.disableItemsExcept(keep);
    if (QAction *paste = bar.item(QStringLiteral("EditPaste")))
        paste->setEnabled(toolkit::clipboardHasText());
}

// ---- the grid ----------------------------------------------------------------------------

bool BoreholeWindow::EditPaste_Action()
{
    std::optional<toolkit::BusyCursor> busy(std::in_place);
    welldata::PastedTable table = welldata::parseWellTable(toolkit::clipboardText());
    if (!table.error.isEmpty()) {
        busy.reset();
        qCWarning(lcImport).noquote() << "Well table not pasted:" << table.error;
        toolkit::prompts().message(this, table.error);
        return true;
    }
    welldataui::WellGridModel *model = grid();
    QHeaderView *header = Listbox1()->horizontalHeader();
    const qint64 before = model->columnCount();
    std::vector<int> widths;
    for (int c = 0; c < before; ++c)
        widths.push_back(header->sectionSize(c));

    const qint64 columns = table.columnCount(before);
    if (table.setsColumns(before))
        setPopUps(columns - 1);
    model->setGrid(std::move(table.grid), int(columns));
    // A first line sets every column to its starting width; otherwise the
    // columns keep the widths the user gave them.
    if (table.firstLineCells > 0) {
        applyColumnWidths();
    } else {
        for (int c = 0; c < int(widths.size()) && c < columns; ++c)
            header->resizeSection(c, widths[size_t(c)]);
        for (int c = int(before); c < columns; ++c)
            header->resizeSection(c, kColumnWidth);
    }
    return true;
}

bool BoreholeWindow::Listbox1_CellBackgroundPaint(QPainter &g, const QSize &cell, qint64 row, qint64)
{
    if (row % 2 == 0)
        g.fillRect(QRect(QPoint(0, 0), cell), kStripe);
    return false;
}

bool BoreholeWindow::Listbox1_CellClick(qint64 row, qint64 column)
{
    const QModelIndex index = grid()->index(int(row), int(column));
    if (index.isValid())
        Listbox1()->edit(index);
    return false;
}

// ---- the tops mode ---------------------------------------------------------------------------

void BoreholeWindow::RadioButton1_Action()
{
    Label16()->setText(RadioButton1()->isChecked() ? QStringLiteral("Total Depth:")
                                                   : QStringLiteral("Bottom Elev:"));
}

void BoreholeWindow::RadioButton2_Action()
{
    Label16()->setText(RadioButton2()->isChecked() ? QStringLiteral("Bottom Elev:")
                                                   : QStringLiteral("Total Depth:"));
}

// ---- OK and Cancel -------------------------------------------------------------------------

void BoreholeWindow::PushButton1_Action()
{
    if (!w) {
        close(); // the section window went away
        return;
    }
    // A cell still being edited counts with the text typed into it.
    if (QWidget *editor = QApplication::focusWidget(); editor && Listbox1()->isAncestorOf(editor))
        Listbox1()->setFocus();

    depths = RadioButton1()->isChecked();
    std::optional<toolkit::BusyCursor> busy(std::in_place);
    welldata::WellSheet sheet;
    sheet.grid = grid()->grid(); // shares the rows' text: no copy
    sheet.depths = depths;
    sheet.longitude = TextField2()->text();
    sheet.latitude = TextField3()->text();
    sheet.wellHeadElevation = TextField4()->text();
    sheet.headerLines = TextFieldNheader()->text();
    sheet.totalDepth = TextFieldTotalDepth()->text();
    sheet.unit = PopupMenuUnits2()->currentText();
    sheet.columns = {PopupMenu1()->currentIndex(), PopupMenu2()->currentIndex(),
                     PopupMenu3()->currentIndex(), PopupMenu4()->currentIndex(),
                     PopupMenu5()->currentIndex(), PopupMenu6()->currentIndex()};

    Window1 *target = w;
    // Everything the well adds is made before the section changes: memory
    // running out there is told, and the section and its lists stay as
    // they were.
    welldata::WellImport result;
    std::optional<welldata::PreparedWell> prepared;
    try {
        prepared = toolkit::prepare([&] {
            return welldata::prepareWell(target->section, sheet, toolkit::nowSeconds(),
                                         toolkit::randomSource(), result);
        });
    } catch (const toolkit::NotFinished &) {
        busy.reset();
        qCWarning(lcImport) << "Well data not added: out of memory";
        toolkit::prompts().message(this, toolkit::notFinishedText(windowTitle()));
        return;
    }
    if (!prepared) {
        busy.reset();
        qCWarning(lcImport).noquote() << "Well data refused:" << result.error;
        toolkit::prompts().message(this, result.error);
        return;
    }
    // The lists are told before the section changes, and only when it will:
    // a refusal leaves them, and their selections, as they were.
    sectionlists::SectionChange change(*target);
    change.reload(target->ListboxIntervals());
    change.reload(target->ListboxSamples());
    result.added = welldata::commitWell(target->section, *prepared);
    // The interval shown stays the one it was, now higher up, and its page
    // says so.
    if (target->intervalToDisplay > 0) {
        target->intervalToDisplay += *result.added;
        if (!target->addingInterval && target->section.hasInterval(target->intervalToDisplay))
            target->GroupBox3()->setTitle(
                model::intervalPageTexts(target->section, target->intervalToDisplay).caption);
    }
    target->TabPanel1()->setValue(0);
    target->FillIntervalsListBox();
    target->FillSamplesListBox();
    // The well only appends lithology types: what the page shows or holds
    // for an interval being added stays as it was.
    target->rebuildLithPopupKeepingEntry(nullptr);
    Q_EMIT target->typeTablesChanged();
    target->Canvas1()->update();
    accept();
    // Told over the section window, once the sheet is gone.
    busy.reset();
    if (const QString report = welldata::wellReport(result); !report.isEmpty())
        toolkit::prompts().message(target, report);
}

void BoreholeWindow::PushButton2_Action() { reject(); }
