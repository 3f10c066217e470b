/*
 * Shows a text file as a grid of rows and columns, lets the user say which column holds what, and
 * imports the result into the section of the window it was opened over. The widgets are built from
 * one table of controls and found again by name. ParseTextFile must follow instance, as it fills
 * the grid and the column lists; Okay then gathers the choices into settings, prepares the import
 * apart from the section, and commits it only when that succeeded. The preview model carries both
 * the table and the user's check marks from the first step to the last.
 */
#include "import/columns/ui/parse_text_file_window.h"

#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
#include "import/columns/ui/preview_model.h"
#include "import/ui/fitted_cells.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "toolkit/dates.h"
#include "toolkit/logging.h"
#include "toolkit/open_file.h"
#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/control_builder.h"
#include "toolkit/ui/prompts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

#include <cerrno>
#include <new>
#include <optional>

namespace {

// The one dialog there can be. The pointer turns null by itself when the dialog is deleted, which
// tells instance to make a new one.
QPointer<ParseTextFileWindow> openDialog;

// The texts themselves go to the import as its unit and are compared with the section's units, so
// their spelling matters as well as their order.
const QStringList kUnits = {QStringLiteral("m"), QStringLiteral("cm"), QStringLiteral("ft"),
                            QStringLiteral("in")};

// The sixteen controls that offer the grid's column numbers.
const char *const kAssignmentControls[] = {
    "PopupMenu2",  "PopupMenu3",  "PopupMenu4",  "PopupMenu5",  "PopupMenu6",  "PopupMenu7",
    "PopupMenu8",  "PopupMenu9",  "ComboBox1",   "PopupMenu10", "PopupMenu11", "PopupMenu12",
    "PopupMenu13", "PopupMenu14", "PopupMenu15", "PopupMenu16",
};

// Picks the widget class in CreateControls. PopupMenu and ComboBox both become a QComboBox; only
// the second can be typed into.
enum class Kind { Label, PushButton, Listbox, TextField, GroupBox, PopupMenu, ComboBox, RadioButton };

// One control at its design rectangle in window coordinates at 616 x 489.
struct Control {
    Kind kind;
    // The key by which the accessors, the focus order and the column lists find the widget; a
    // change here must be made there too.
    const char *name;
    // Controls inside the group box are given in window coordinates too: PopupMenu2 at top 267
    // lies 23 below the top of GroupBox1 at 244.
    int left, top, width, height;
    unsigned anchors;
    const char *text = "";
    // True names GroupBox1 as the control's parent. The box stands before its members in the
    // table.
    bool inGroup = false;
};

using namespace toolkit;
// Short form for the controls inside the group box, whose anchors are all the same.
constexpr unsigned LT = LockLeft | LockTop;

// In the order the dialog creates them.
const Control kControls[] = {
    {Kind::Label, "Label1", 20, 14, 576, 21, LockLeft | LockTop | LockRight,
     "Brevan Vadizar does not recognize the format of this text file. The file has been parsed "
     "into rows and columns."},
    {Kind::PushButton, "PushButton1", 516, 449, 80, 20, LockRight | LockBottom, "Okay"},
    {Kind::PushButton, "PushButton2", 20, 449, 80, 20, LockLeft | LockBottom, "Cancel"},
    {Kind::Listbox, "Listbox1", 19, 40, 576, 159, LockAll},
    {Kind::Label, "Label3", 385, 212, 126, 20, LockRight | LockBottom, "First row with data:"},
    {Kind::TextField, "TextField1", 516, 211, 80, 22, LockRight | LockBottom, "2"},
    {Kind::GroupBox, "GroupBox1", 20, 244, 575, 194, LockLeft | LockRight | LockBottom, "Assign Columns"},
    {Kind::PopupMenu, "PopupMenu5", 147, 323, 80, 20, LT, "", true},
    {Kind::Label, "Label6", 28, 323, 107, 20, LT, "Tops:", true},
    {Kind::Label, "Label7", 28, 352, 107, 20, LT, "Grain Sz Top:", true},
    {Kind::PopupMenu, "PopupMenu3", 147, 295, 80, 20, LT, "", true},
    {Kind::PopupMenu, "PopupMenu2", 147, 267, 80, 20, LT, "", true},
    {Kind::Label, "Label5", 28, 295, 107, 20, LT, "Thickness:", true},
    {Kind::Label, "Label4", 28, 267, 113, 20, LT, "Lithology:", true},
    {Kind::PopupMenu, "PopupMenu4", 147, 352, 80, 20, LT, "", true},
    {Kind::PopupMenu, "PopupMenu6", 334, 295, 80, 20, LT, "", true},
    {Kind::Label, "Label8", 259, 295, 63, 20, LT, "Latitude:", true},
    {Kind::PopupMenu, "PopupMenu7", 334, 267, 80, 20, LT, "", true},
    {Kind::Label, "Label9", 259, 267, 70, 20, LT, "Longitude:", true},
    {Kind::PopupMenu, "PopupMenu8", 334, 323, 80, 20, LT, "", true},
    {Kind::Label, "Label10", 259, 323, 73, 20, LT, "Elevation:", true},
    {Kind::Label, "Label11", 259, 411, 63, 20, LT, "Notes:", true},
    {Kind::PopupMenu, "PopupMenu10", 506, 323, 80, 20, LT, "", true},
    {Kind::Label, "Label12", 447, 323, 47, 20, LT, "Month:", true},
    {Kind::PopupMenu, "PopupMenu11", 506, 295, 80, 20, LT, "", true},
    {Kind::Label, "Label13", 447, 295, 47, 20, LT, "Day:", true},
    {Kind::PopupMenu, "PopupMenu12", 506, 352, 80, 20, LT, "", true},
    {Kind::Label, "Label14", 447, 352, 47, 20, LT, "Year:", true},
    {Kind::Label, "Label15", 447, 267, 47, 20, LT, "Time:", true},
    {Kind::PopupMenu, "PopupMenu13", 506, 267, 80, 20, LT, "", true},
    {Kind::ComboBox, "ComboBox1", 334, 410, 80, 20, LT, "", true},
    {Kind::Label, "Label16", 28, 381, 107, 20, LT, "Grain Sz Base:", true},
    {Kind::Label, "Label17", 28, 410, 107, 20, LT, "Basal boundary:", true},
    {Kind::PopupMenu, "PopupMenu14", 147, 410, 80, 20, LT, "", true},
    {Kind::PopupMenu, "PopupMenu15", 147, 381, 80, 20, LT, "", true},
    {Kind::Label, "Label18", 259, 352, 63, 20, LT, "Strike:", true},
    {Kind::Label, "Label19", 259, 380, 73, 20, LT, "Dip:", true},
    {Kind::PopupMenu, "PopupMenu16", 334, 352, 80, 20, LT, "", true},
    {Kind::PopupMenu, "PopupMenu9", 334, 380, 80, 20, LT, "", true},
    {Kind::Label, "Label20", 447, 410, 47, 20, LT, "Units:", true},
    {Kind::PopupMenu, "PopupMenu17", 506, 410, 80, 20, LT, "", true},
    {Kind::RadioButton, "RadioButton1", 19, 212, 120, 20, LockLeft | LockBottom, "Top-to-bottom"},
    {Kind::RadioButton, "RadioButton2", 183, 212, 120, 20, LockLeft | LockBottom, "Bottom-to-Top"},
};

// Keyboard focus order: the first-row field, the grid, the group's pop-ups
// column by column, then the buttons.
const char *const kFocusOrder[] = {
    "TextField1",  "Listbox1",    "PopupMenu2",  "PopupMenu3",  "PopupMenu5",  "PopupMenu4",
    "PopupMenu7",  "PopupMenu6",  "PopupMenu8",  "PopupMenu13", "PopupMenu11", "PopupMenu10",
    "PopupMenu12", "ComboBox1",   "PopupMenu14", "PopupMenu15", "PopupMenu16", "PopupMenu9",
    "PopupMenu17", "PushButton1", "PushButton2", "RadioButton1", "RadioButton2",
};

// The dialog's size-11 texts: a step smaller than the controls' own font,
// as on the program's other windows.
QFont smallerFont(QFont font)
{
    // Scales 13 points to 11, and other sizes in proportion. The font must have its size in
    // points: pointSizeF gives -1 for one set in pixels.
    font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    return font;
}

// The preview grid: a list box with a check-box column, several rows
// selectable, striped rows and columns of 80 that the user can widen.
void setUpPreview(QTableView *view, QAbstractItemModel *model)
{
    view->setModel(model);
    // A view does not take ownership of its delegate, so the delegate is made a child of the view
    // and goes with it.
    view->setItemDelegate(new importui::FittedCells(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No cell opens a text editor. Check boxes do not depend on this setting, because Qt's views
    // pass clicks to the delegate apart from the edit triggers.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->setDragEnabled(false);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    // Tab leaves the grid for the next control of kFocusOrder instead of stepping from cell to
    // cell.
    view->setTabKeyNavigation(false);
    view->setShowGrid(true);
    view->setGridStyle(Qt::DotLine);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Even rows (numbers 1, 3, 5 ...) light blue-grey, odd rows white.
    view->setAlternatingRowColors(true);
    // Starts from the view's own palette, so that the selection and text colours stay as they
    // were.
    QPalette stripes = view->palette();
    stripes.setColor(QPalette::Base, QColor(0xF3, 0xF6, 0xFA));
    stripes.setColor(QPalette::AlternateBase, Qt::white);
    view->setPalette(stripes);

    QHeaderView *rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Lowers the style's own minimum, which could otherwise keep the rows taller than the height
    // set next.
    rows->setMinimumSectionSize(1);
    // The font's height and 4 pixels more: a font 15 pixels high gives rows of 19.
    rows->setDefaultSectionSize(view->fontMetrics().height() + 4);
    QHeaderView *headings = view->horizontalHeader();
    headings->setSectionsClickable(false);
    headings->setSectionsMovable(false);
    headings->setHighlightSections(false);
    // The last column keeps its width, and the rest of the grid stays empty beside it.
    headings->setStretchLastSection(false);
    headings->setSectionResizeMode(QHeaderView::Interactive);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headings->setDefaultSectionSize(80);
}

} // namespace

// Returns the dialog that is already open, in which case the argument is not used, or makes one
// for the given window. The caller does not own it: the dialog deletes itself when closed.
ParseTextFileWindow *ParseTextFileWindow::instance(Window1 *over)
{
    if (!openDialog)
        openDialog = new ParseTextFileWindow(over);
    return openDialog;
}

// The window hints are listed one by one because CustomizeWindowHint turns off the default ones; a
// maximize button is not among them. The controls must exist before Event_Open, which selects the
// text of one of them.
ParseTextFileWindow::ParseTextFileWindow(Window1 *over)
    : QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , w(over)
{
    // Closing deletes the dialog, so each import starts with fresh controls and an empty
    // openDialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ParseTextFileWindow"));
    setWindowTitle(QStringLiteral("Parse Text File"));
    setWindowModality(Qt::ApplicationModal);
    // The size for which the rectangles of kControls are drawn; set before the controls are laid
    // out.
    resize(616, 489);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    CreateControls();
    Event_Open();
}

// Builds the widgets of kControls in table order, then sets what the table cannot say: default
// button, units, focus order and signals. All of that comes after the loop because the accessors
// find only widgets that already exist.
void ParseTextFileWindow::CreateControls()
{
    auto *layout = new toolkit::AnchoredLayout(this);
    toolkit::ControlBuilder::Registry controls;
    toolkit::ControlBuilder builder(this, *layout, controls);
    for (const Control &c : kControls) {
        const QString text = QString::fromUtf8(c.text);
        // An empty parent name stands for the dialog itself.
        const toolkit::ControlPlace place{c.name, c.inGroup ? "GroupBox1" : "", 0,
                                          QRect(c.left, c.top, c.width, c.height), c.anchors};
        // Makes the widget for one row of the table. It holds c and text by reference, and text
        // ends with this turn of the loop, so the builder must not keep the function for later.
        // The return type is written out because the cases return different widget classes.
        builder.add(place, [this, &c, &text](QWidget *parent) -> QWidget * {
            switch (c.kind) {
            case Kind::Label: {
                auto *label = new QLabel(text, parent);
                // Only this label has a text too long for one line. qstrcmp compares the letters,
                // where == would compare the pointers.
                if (qstrcmp(c.name, "Label1") == 0) {
                    label->setWordWrap(true);
                    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                    label->setFont(smallerFont(label->font()));
                }
                return label;
            }
            case Kind::PushButton:
                return new QPushButton(text, parent);
            case Kind::Listbox: {
                auto *view = new QTableView(parent);
                // The model is a child of the view and is deleted with it. The pointer is kept
                // because ParseTextFile fills the model and the import reads the table and the
                // check marks back from it.
                preview_ = new columnsui::PreviewModel(view);
                setUpPreview(view, preview_);
                return view;
            }
            case Kind::TextField:
                return new QLineEdit(text, parent);
            case Kind::GroupBox:
                return new QGroupBox(text, parent);
            case Kind::PopupMenu:
                return new QComboBox(parent);
            case Kind::ComboBox: {
                auto *combo = new QComboBox(parent);
                // Must come before setCompleter: a combo box has a completer only with a line
                // edit, and turning editing on creates a default one.
                combo->setEditable(true);
                // Without this, typing a note that begins like one of the column rows would be
                // completed to that row.
                combo->setCompleter(nullptr);
                // Return in the field does not add the typed note to the list of columns.
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setFont(smallerFont(combo->font()));
                return combo;
            }
            case Kind::RadioButton:
                return new QRadioButton(text, parent);
            }
            // Reached only by a Kind without a case above; a new Kind needs its case there.
            return nullptr;
        });
    }

    // Return in the dialog presses Okay. Cancel gives up autoDefault, so that it does not become
    // the default button merely by having the focus.
    PushButton1()->setDefault(true);
    PushButton1()->setAutoDefault(true);
    PushButton2()->setAutoDefault(false);
    PopupMenu17()->addItems(kUnits);
    // The two radio buttons share the dialog as parent, so Qt keeps just one of them checked and
    // setting this one is enough.
    RadioButton1()->setChecked(true);
    // Links each name to the one before it, hence the start at 1: the 23 names make 22 links. Each
    // name must be one from kControls.
    for (size_t i = 1; i < std::size(kFocusOrder); ++i)
        QWidget::setTabOrder(findChild<QWidget *>(QString::fromLatin1(kFocusOrder[i - 1])),
                             findChild<QWidget *>(QString::fromLatin1(kFocusOrder[i])));

    connect(PushButton1(), &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2(), &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // The signal activated comes only from the user's own choice, not from setCurrentIndex. So
    // when one of these two handlers sets the other pop-up back to 0, the other handler does not
    // run in turn.
    connect(PopupMenu5(), &QComboBox::activated, this, [this] { PopupMenu5_Change(); });
    connect(PopupMenu3(), &QComboBox::activated, this, [this] { PopupMenu3_Change(); });

    // The unit pop-up starts on the section's own unit, so that an import
    // into a section kept in feet reads the file in feet unless told otherwise.
    if (w) {
        // A section in "ft" gives 2, the third entry. Units that are not in the list give -1 and
        // fall back to the first entry, "m".
        const qsizetype unit = kUnits.indexOf(w->section.units);
        PopupMenu17()->setCurrentIndex(unit >= 0 ? int(unit) : 0);
    }
}

// Searches all descendants, so controls inside the group box are found from the dialog as well.
// The class must fit as well as the name: a wrong one of either gives null.
template <typename T>
T *ParseTextFileWindow::controlAs(const char *name) const
{
    return findChild<T *>(QString::fromLatin1(name));
}

void ParseTextFileWindow::Event_Open()
{
    TextField1()->selectAll();
}

// Fills the dialog from the text of a file, before the dialog is run. Meant once for each dialog,
// as the rows are added to whatever the lists already hold. The count of replaced bytes is only
// kept here, for the report at the end of the import.
void ParseTextFileWindow::ParseTextFile(const QString &text, const toolkit::ReplacedBytes &replaced)
{
    replaced_ = replaced;
    std::optional<toolkit::BusyCursor> busy(std::in_place);
    // The scan is used three times: for the warning about too many fields, for the rows of the
    // column lists and, together with the text, for the preview table.
    const columns::ColumnScan scan = columns::scanColumns(text);
    if (scan.tooManyFields) {
        busy.reset(); // the message is answered with the ordinary cursor
        toolkit::prompts().message(parentWidget(),
                                   QStringLiteral("Your text file has > 60 columns of data. You will only be "
                                                  "able to import data from the first 60 columns."));
        // The cursor is busy again for the filling of the lists and the grid, until the method
        // returns.
        busy.emplace();
    }
    // One list of rows serves all sixteen controls. Its first row, index 0, is the state without a
    // column: the handlers of the tops and thickness pop-ups set a list back to it.
    const QStringList rows = columns::assignmentRows(scan);
    for (const char *name : kAssignmentControls) {
        QComboBox *combo = controlAs<QComboBox>(name);
        // Keeps the combo box from signalling its changes while it is filled, since none of them
        // is a choice of the user.
        const QSignalBlocker quiet(combo);
        combo->addItems(rows);
        combo->setCurrentIndex(0);
    }
    // Table and lists come from the same scan, so the column numbers offered agree with the grid.
    preview_->setTable(columns::PreviewTable(text, scan));
    // Typing replaces the first row's number at once.
    TextField1()->setFocus();
    TextField1()->selectAll();
}

void ParseTextFileWindow::PopupMenu5_Change()
{
    // A tops column and a thickness column exclude each other.
    if (PopupMenu5()->currentIndex() > 0)
        PopupMenu3()->setCurrentIndex(0);
}

// The mirror of PopupMenu5_Change: with tops on row 2, choosing row 3 for thickness sets tops back
// to 0. Choosing row 0 here leaves tops as it is.
void ParseTextFileWindow::PopupMenu3_Change()
{
    if (PopupMenu3()->currentIndex() > 0)
        PopupMenu5()->setCurrentIndex(0);
}

// Nothing has touched the section by now, so closing is all that Cancel needs.
void ParseTextFileWindow::PushButton2_Action() { reject(); }

// Runs in three steps: gather the settings and prepare the import, stop with a message if that
// failed, then commit and refresh the section window. Each way out before the commit leaves the
// section as it was.
void ParseTextFileWindow::PushButton1_Action()
{
    if (!w) { // the section window is gone: nothing to import into
        reject();
        return;
    }
    // The import is made before the section changes: until then a failure,
    // out of memory too, changes nothing, and the dialog stays.
    std::optional<toolkit::BusyCursor> busy;
    // Declared outside the try block, like prepared and busy, because the code after it still
    // needs them.
    QString unitBefore;
    std::optional<columns::PreparedImport> prepared;
    try {
        columns::ImportSettings settings;
        columns::ColumnAssignments &a = settings.columns;
        // The numbers of the pop-ups do not follow their meaning or their place on screen. The
        // label beside each in kControls tells which is which: PopupMenu5 stands by "Tops:",
        // PopupMenu9 by "Dip:". The index is passed on as it is, 0 included.
        a.lithology = PopupMenu2()->currentIndex();
        a.thickness = PopupMenu3()->currentIndex();
        a.grainSizeTop = PopupMenu4()->currentIndex();
        a.tops = PopupMenu5()->currentIndex();
        a.latitude = PopupMenu6()->currentIndex();
        a.longitude = PopupMenu7()->currentIndex();
        a.elevation = PopupMenu8()->currentIndex();
        a.dip = PopupMenu9()->currentIndex();
        a.month = PopupMenu10()->currentIndex();
        a.day = PopupMenu11()->currentIndex();
        a.year = PopupMenu12()->currentIndex();
        a.timeOfDay = PopupMenu13()->currentIndex();
        a.basalBoundary = PopupMenu14()->currentIndex();
        a.grainSizeBase = PopupMenu15()->currentIndex();
        a.strike = PopupMenu16()->currentIndex();
        // Passed on as typed, without a check here that it is a number.
        settings.firstRowText = TextField1()->text();
        // The text and not the index, because this control also takes a typed note, for which no
        // index exists.
        settings.notesText = ComboBox1()->currentText();
        settings.unit = PopupMenu17()->currentText();
        // One button answers for both: when it is not checked, the file is read as bottom to top.
        settings.topToBottom = RadioButton1()->isChecked();
        // Taken once, so that the whole import works with a single moment.
        settings.now = toolkit::nowSeconds();

        // Only an empty section takes the file's unit; the palette then shows it.
        unitBefore = w->section.units;
        busy.emplace();
        prepared.emplace(columns::prepareImport(w->section, preview_->table(), preview_->checks(), settings));
    } catch (const std::bad_alloc &) {
        // The cursor was declared outside the try block, so leaving that block did not end it.
        busy.reset();
        qCWarning(lcImport) << "Column import ended: out of memory";
        toolkit::prompts().message(
            this,
            QStringLiteral("The import could not be finished: %1. Nothing was imported.")
                .arg(toolkit::systemErrorText(ENOMEM)));
        return;
    }
    // A reference into prepared, which lives until the method returns, so it can still be used
    // after accept().
    columns::ImportResult &result = prepared->result;
    // An import that was refused comes back as a text for the user, not as an exception.
    if (!result.error.isEmpty()) {
        busy.reset();
        // Nothing changed: the dialog stays, so that the row can be cleared.
        toolkit::prompts().message(this, result.error);
        return;
    }
    {
        // The lists are told before the section changes.
        sectionlists::SectionChange change(*w);
        columnsui::announceImport(*w, change);
        columns::commitImport(w->section, *prepared);
        // Runs while change still exists, so the lists are filled again before the announced
        // change ends with this block. The type tables are told when types were added or when the
        // section took over another unit.
        columnsui::refreshAfterImport(*w, result.placedAtBase,
                                      result.typesAdded > 0 || w->section.units != unitBefore);
    }
    busy.reset();
    // Belongs to the reading of the file and not to the import, so it is added just before the
    // report is made.
    result.replacedBytes = replaced_;
    // Copied into a local pointer because the dialog may be deleted once it is closed. It turns
    // null if the section window goes in the meantime, and then no report is shown.
    const QPointer<Window1> target = w;
    // Closes the dialog. The lines after it use only local variables, none of the dialog's
    // members.
    accept();
    // Told over the section window, once the dialog is gone.
    if (const QString report = columns::importReport(result); !report.isEmpty() && target)
        toolkit::prompts().message(target, report);
}

// These accessors search by name on each call and keep no pointer, so they give null until
// CreateControls has made the widget.
QLabel *ParseTextFileWindow::Label1() const { return controlAs<QLabel>("Label1"); }
QPushButton *ParseTextFileWindow::PushButton1() const { return controlAs<QPushButton>("PushButton1"); }
QPushButton *ParseTextFileWindow::PushButton2() const { return controlAs<QPushButton>("PushButton2"); }
// The class asked for must be the one CreateControls makes for the Kind: a Listbox is a
// QTableView, not a QListWidget.
QTableView *ParseTextFileWindow::Listbox1() const { return controlAs<QTableView>("Listbox1"); }
QLabel *ParseTextFileWindow::Label3() const { return controlAs<QLabel>("Label3"); }
QLineEdit *ParseTextFileWindow::TextField1() const { return controlAs<QLineEdit>("TextField1"); }
QGroupBox *ParseTextFileWindow::GroupBox1() const { return controlAs<QGroupBox>("GroupBox1"); }
QComboBox *ParseTextFileWindow::PopupMenu5() const { return controlAs<QComboBox>("PopupMenu5"); }
QLabel *ParseTextFileWindow::Label6() const { return controlAs<QLabel>("Label6"); }
QLabel *ParseTextFileWindow::Label7() const { return controlAs<QLabel>("Label7"); }
QComboBox *ParseTextFileWindow::PopupMenu3() const { return controlAs<QComboBox>("PopupMenu3"); }
QComboBox *ParseTextFileWindow::PopupMenu2() const { return controlAs<QComboBox>("PopupMenu2"); }
QLabel *ParseTextFileWindow::Label5() const { return controlAs<QLabel>("Label5"); }
QLabel *ParseTextFileWindow::Label4() const { return controlAs<QLabel>("Label4"); }
QComboBox *ParseTextFileWindow::PopupMenu4() const { return controlAs<QComboBox>("PopupMenu4"); }
QComboBox *ParseTextFileWindow::PopupMenu6() const { return controlAs<QComboBox>("PopupMenu6"); }
QLabel *ParseTextFileWindow::Label8() const { return controlAs<QLabel>("Label8"); }
QComboBox *ParseTextFileWindow::PopupMenu7() const { return controlAs<QComboBox>("PopupMenu7"); }
QLabel *ParseTextFileWindow::Label9() const { return controlAs<QLabel>("Label9"); }
QComboBox *ParseTextFileWindow::PopupMenu8() const { return controlAs<QComboBox>("PopupMenu8"); }
QLabel *ParseTextFileWindow::Label10() const { return controlAs<QLabel>("Label10"); }
QLabel *ParseTextFileWindow::Label11() const { return controlAs<QLabel>("Label11"); }
QComboBox *ParseTextFileWindow::PopupMenu10() const { return controlAs<QComboBox>("PopupMenu10"); }
QLabel *ParseTextFileWindow::Label12() const { return controlAs<QLabel>("Label12"); }
QComboBox *ParseTextFileWindow::PopupMenu11() const { return controlAs<QComboBox>("PopupMenu11"); }
QLabel *ParseTextFileWindow::Label13() const { return controlAs<QLabel>("Label13"); }
QComboBox *ParseTextFileWindow::PopupMenu12() const { return controlAs<QComboBox>("PopupMenu12"); }
QLabel *ParseTextFileWindow::Label14() const { return controlAs<QLabel>("Label14"); }
QLabel *ParseTextFileWindow::Label15() const { return controlAs<QLabel>("Label15"); }
QComboBox *ParseTextFileWindow::PopupMenu13() const { return controlAs<QComboBox>("PopupMenu13"); }
// Named apart from the pop-ups but of the same class, so it can be filled in one loop with them.
QComboBox *ParseTextFileWindow::ComboBox1() const { return controlAs<QComboBox>("ComboBox1"); }
QLabel *ParseTextFileWindow::Label16() const { return controlAs<QLabel>("Label16"); }
QLabel *ParseTextFileWindow::Label17() const { return controlAs<QLabel>("Label17"); }
QComboBox *ParseTextFileWindow::PopupMenu14() const { return controlAs<QComboBox>("PopupMenu14"); }
QComboBox *ParseTextFileWindow::PopupMenu15() const { return controlAs<QComboBox>("PopupMenu15"); }
QLabel *ParseTextFileWindow::Label18() const { return controlAs<QLabel>("Label18"); }
QLabel *ParseTextFileWindow::Label19() const { return controlAs<QLabel>("Label19"); }
QComboBox *ParseTextFileWindow::PopupMenu16() const { return controlAs<QComboBox>("PopupMenu16"); }
QComboBox *ParseTextFileWindow::PopupMenu9() const { return controlAs<QComboBox>("PopupMenu9"); }
QLabel *ParseTextFileWindow::Label20() const { return controlAs<QLabel>("Label20"); }
// Holds units and not column numbers, which is why it is missing from kAssignmentControls.
QComboBox *ParseTextFileWindow::PopupMenu17() const { return controlAs<QComboBox>("PopupMenu17"); }
QRadioButton *ParseTextFileWindow::RadioButton1() const { return controlAs<QRadioButton>("RadioButton1"); }
// Its state is not read by the import, which asks RadioButton1 alone.
QRadioButton *ParseTextFileWindow::RadioButton2() const { return controlAs<QRadioButton>("RadioButton2"); }
