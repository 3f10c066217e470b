#pragma once
// The section window: one open section, its controls, and the view and editing
// state around it. The section's data lives in `section`; the methods keep
// their given names and are defined in the folder of the subsystem that does
// the work, so this header is the one place that lists them all.

#include "model/records.h"
#include "model/section.h"
#include "plot/column_geometry.h"
#include "toolkit/out_of_memory.h"

#include <QHash>
#include <QMainWindow>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>

class ColumnCanvas;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableView;
namespace plot {
struct ColumnPicture;
struct ColumnView;
}
namespace sectionlists {
enum class RowChange;
}
namespace sectiontable {
enum class ReadMode;
struct ReadOutcome;
struct ReadResult;
}
namespace typetables {
struct RenameQuestion;
struct PreparedTypes;
}
namespace toolkit {
class AnchoredLayout;
class Graphics;
class TabPanel;
}

class Window1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Window1(QWidget *parent = nullptr);
    ~Window1() override;

    // ---- the section ------------------------------------------------------
    model::Section section;

    qint64 nIntervals() const { return section.nIntervals(); }
    qint64 nSamples() const { return section.nSamples(); }
    qint64 nLithologyTypes() const { return section.nLithologyTypes(); }

    // ---- view of the column -----------------------------------------------
    double scaleFactor = 1.0;
    bool fitToScreen = true;
    double scrollY = 0.0;
    // The scroll bar counts pixels; this is its position as the 0 (top of the
    // column) to 100 (base) value that the paint, time axis and readout read.
    double scrollValue() const;
    QString vertMousePos;
    bool cnvhasFocus = false;
    qint64 nClicks = 0;
    double click1Time = 0;
    bool doubleTap = false;
    // The last full paint, replayed under the cursor readout so that a mouse
    // move neither rebuilds nor re-randomises the column, and where a change
    // of selection alone redraws its highlight and diamonds.
    std::shared_ptr<plot::ColumnPicture> lastColumn;
    // The view the column is painted in now, selection included.
    plot::ColumnView columnView() const;
    // Shows a change of the selected interval or sample on the column: only
    // the highlight and diamonds that changed are drawn again, over the
    // boxes as they were drawn, when the last paint still shows this section
    // in this view; otherwise the whole column is painted anew.
    void updateColumnSelection();

    // ---- selection and editing state --------------------------------------
    qint64 intervalToDisplay = 0; // 1-based, 0 none
    qint64 sampleToDisplay = 0;   // 1-based, 0 none
    bool addingInterval = false;
    QString addWhere = QStringLiteral("T");
    std::optional<model::interval> tempInterval; // the interval being added, a detached copy
    bool addingSample = false;
    std::optional<model::Sample> tempSample;
    bool changedText = false;
    bool inspectorIsVisible = false;

    // ---- values handed between commands and dialogs -----------------------
    bool appendFile = false;
    QString fileToOpen;
    QString searchText;
    qint64 foundInterval = 0;
    qint64 foundSample = 0;
    double prevStrike = 0;
    double prevDip = 0;
    double eyeHeight = 0;
    double JakeStaffHeight = 0;

    // ---- set for the record, read by nothing --------------------------------
    QString locationText;
    General::datumType datumToDisplay;

    // ---- construction -------------------------------------------------------
    void Layout();
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void CreateControls2();
    struct ControlEntry; // one row of a creation table

    // ---- controls -----------------------------------------------------------
    // Every control is registered under its name (its objectName); the
    // accessors return it as its class. control() looks a name up (nullptr
    // when no control has it).
    QWidget *control(const QString &name) const;
    ColumnCanvas *Canvas1() const;
    toolkit::TabPanel *TabPanel1() const;
    QGroupBox *GroupBox1() const;
    QTableView *ListboxIntervals() const;
    QGroupBox *GroupBox2() const;
    QTableView *ListboxSamples() const;
    QGroupBox *GroupBox3() const;
    QLineEdit *TextFieldLongTop() const;
    QLineEdit *TextFieldLatTop() const;
    QLineEdit *TextFieldLongBase() const;
    QLineEdit *TextFieldLatBase() const;
    QComboBox *PopupMenuDay() const;
    QComboBox *PopupMenuMonth() const;
    QComboBox *PopupMenuYear() const;
    QLineEdit *TextFieldStrike() const;
    QLineEdit *TextFieldDip() const;
    QPlainTextEdit *TextArea1() const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    QLabel *Label3() const;
    QLabel *Label4() const;
    QLabel *Label5() const;
    QLabel *Label6() const;
    QLabel *Label7() const;
    QLabel *Label8() const;
    QLabel *Label9() const;
    QLineEdit *TextFieldTime() const;
    QLabel *Label11() const;
    QLabel *Label12() const;
    QLabel *Label13() const;
    QPushButton *PushButtonUpDateInt() const;
    QLineEdit *TextFieldElev() const;
    QPushButton *BevelButton1() const;
    QComboBox *PopupMenuLith() const;
    QLabel *Label10() const;
    QLineEdit *TextFieldThick() const;
    QPushButton *BevelButton3() const;
    QPushButton *PushButtonCancel() const;
    QLabel *Label30() const;
    QComboBox *ComboBoxBasalContact() const;
    QLabel *Label31() const;
    QLabel *Label32() const;
    QComboBox *PopupMenuGSTop() const;
    QComboBox *PopupMenuGSbase() const;
    QLabel *Label33() const;
    QLineEdit *TextFieldName() const;
    QLineEdit *TextFieldVelocity() const;
    QLabel *LabelVelocity() const;
    QGroupBox *GroupBox4() const;
    QLineEdit *TextFieldLongSamp() const;
    QLineEdit *TextFieldLatSamp() const;
    QComboBox *PopupMenuDaySamp() const;
    QComboBox *PopupMenuMonthSamp() const;
    QComboBox *PopupMenuYearSamp() const;
    QLineEdit *TextFieldDistFromSectionBase() const;
    QPlainTextEdit *TextArea2() const;
    QLabel *Label14() const;
    QLabel *Label15() const;
    QLabel *Label18() const;
    QLabel *Label19() const;
    QLabel *Label20() const;
    QLabel *Label23() const;
    QLineEdit *TextFieldDistFromIntBase() const;
    QLabel *Label24() const;
    QLabel *Label25() const;
    QLabel *Label26() const;
    QPushButton *PushButtonUpDateSample() const;
    QPushButton *BevelButton2() const;
    QLabel *Label27() const;
    QLineEdit *TextFieldElevSamp() const;
    QLineEdit *TextFieldTimeSamp() const;
    QLineEdit *TextFieldSampID() const;
    QLabel *Label28() const;
    QComboBox *PopupMenuInterval() const;
    QLabel *Label29() const;
    QLabel *Label21() const;
    QPushButton *PushButtonRestore() const;
    QComboBox *ComboBoxSampleTypes() const;
    QScrollBar *ScrollBar1() const;

    // ---- control event handlers --------------------------------------------
    void Canvas1_Paint(toolkit::Graphics &g);
    void Canvas1_MouseUp(int x, int y);
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseMove(int x, int y);
    void Canvas1_MouseExit();
    bool Canvas1_MouseWheel(int x, int y, int deltaX, int deltaY);
    void Canvas1_GotFocus();
    void Canvas1_LostFocus();
    void TabPanel1_Change();
    void ListboxIntervals_Change();
    void ListboxSamples_Change();
    void PushButtonUpDateInt_Action();
    void PopupMenuLith_Change();
    void BevelButton3_Action();
    void PushButtonCancel_Action();
    void TextFieldDistFromSectionBase_LostFocus();
    void TextFieldDistFromIntBase_TextChange();
    void PushButtonUpDateSample_Action();
    void PopupMenuInterval_Change();
    void PushButtonRestore_Action();
    void ScrollBar1_ValueChanged();

    // ---- menu binding and window events --------------------------------------
    // Commands bound by menu item name; each returns true when it handled it.
    QHash<QString, std::function<bool()>> menuHandlers;
    void AddMenuHandlers();
    // Runs a command. An allocation that fails in the command's own
    // preparation (toolkit::prepare), before it changed anything, is
    // reported and survived; any other failure ends the program.
    bool handleMenuCommand(const QString &itemName);
    // The preparation of a page button's command (toolkit::prepare), before
    // anything changed: memory running out in it is told here, naming the
    // button's command, and gives false. A button is no menu command: no
    // catch of handleMenuCommand surrounds it, and one of another window's
    // command waiting for its sheet must not take the failure as its own.
    template <typename F>
    bool preparePageCommand(const QString &command, F &&work)
    {
        try {
            toolkit::prepare(std::forward<F>(work));
            return true;
        } catch (const toolkit::NotFinished &) {
            tellNotFinished(command);
            return false;
        }
    }
    // Tells the user that a command ran out of memory before it changed anything.
    void tellNotFinished(const QString &command);
    void Event_EnableMenuItems();
    void Event_Open();
    void Event_Close();
    void Event_Activate();

    // ---- menu commands ------------------------------------------------------
    bool FileOpen_Action();
    bool WindowsInspectorPalette_Action();
    bool FileSaveSVGfile_Action();
    bool ModifyAddInterval_Action();
    bool ModifyAddIntervaltoBase_Action();
    bool ModifyInsertInterval_Action();
    bool ModifyAddSample_Action();
    bool FileSave_Action();
    bool EditPasteSection_Action();
    bool EditFindinNotes_Action();
    bool EditFindAgain_Action();
    bool EditCopySection_Action();
    bool ModifyDeleteSelectedInterval_Action();
    bool ModifyDeleteSelectedSample_Action();
    bool FileSaveDefaults_Action();
    bool FileExportLithologyTypes_Action();
    bool FileImportLithologytypes_Action();
    bool EditCopyLithologies_Action();
    bool EditPasteLithologies_Action();
    bool FileExportforSedLog_Action();
    bool FileParseColumn_Action();
    bool ModifyAddWellData_Action();
    bool PlotSection_Action();
    bool PlotSamples_Action();
    bool PlotLabels_Action();
    bool PlotLegend_Action();
    bool FileExportFormationTypes_Action();
    bool WellDataExtrapolateVelocities_Action();
    bool SectionSetPlotScale_Action();
    bool FileSavePDF_Action();
    bool EditCopy_Action();

    // ---- methods ------------------------------------------------------------
    bool ReadData(const QString &path);
    // Reading a table into the window, shared by File > Open, documents handed
    // to the program and Paste Section: whether to append or replace (nothing
    // when the user cancels), and the commit of a successful read. A file's
    // name titles the window and its Windows-menu entry; an empty name leaves
    // both alone.
    std::optional<sectiontable::ReadMode> askAppendOrReplace();
    // Reads first and asks only then, so that a table that cannot be read is
    // refused before the user decides anything: `read` reads the table in a
    // mode. False when the user cancelled the question; otherwise `outcome`
    // holds the read in the mode that `mode` then names.
    bool readThenAsk(const std::function<sectiontable::ReadOutcome(sectiontable::ReadMode)> &read,
                     sectiontable::ReadOutcome &outcome, sectiontable::ReadMode &mode);
    void commitRead(sectiontable::ReadResult &&read, sectiontable::ReadMode mode,
                    const QString &fileName);
    double CummThicknessToInt(qint64 n) const;
    void InitPresets();
    void StandardDataTypes();
    void FillIntervalsListBox();
    void FillSamplesListBox();
    // How an edit of a few records changed a list's rows.
    using RowChange = sectionlists::RowChange;
    // After such an edit: the list reads again only the rows it names
    // (records first to first + count - 1, numbered from 1; in the interval
    // list the running totals above them follow), then selects as the Fill
    // methods do. A count of 0 changes only the selection.
    void refreshIntervalsListBox(RowChange change, qint64 first, qint64 count);
    void refreshSamplesListBox(RowChange change, qint64 first, qint64 count);
    void FillIntervalDetails();
    void FillSampleDetails();
    void AddInsetInterval(const QString &where);
    QString writeDataTable();
    void ClearIntervalDetails();
    // ClearIntervalDetails and also the formation, velocity, contact and
    // grain sizes that it leaves for a new interval to take over.
    void ClearWholeIntervalPage();
    void ClearSampleDetails();
    // Converts the section and the lengths being entered; the refusal, when a
    // length would be beyond a number in the new unit (nothing changed then),
    // else empty.
    QString convertUnits(const QString &oldUnit, const QString &newUnit);
    void rebuildLithPopup();
    // rebuildLithPopup after the lithology table changed, keeping a row chosen
    // on the page but not yet stored on its type (moved by typeMap, old index
    // to new, when one is given) and the grain sizes chosen beside it.
    void rebuildLithPopupKeepingEntry(const std::vector<qint64> *typeMap);
    void ImportFromClipboard();
    void FindTextinNotes();
    qint64 extractBasalBoundary(const QString &name);
    qint64 extractGrainSize(const QString &name, const QString &lithClass) const;
    void findInMacroVovorDB(const QString &name, QString &lithClass, QString &group,
                            model::Color &colour) const;
    qint64 getDataFileVersion(const QString &header) const;
    void rebuildGrainSzPopups();
    void rebuildBasalContactPopup();
    void CoordinateSamplesIntervals();
    QString writeLithTypes() const;
    // Reads the types table at `path` and makes it ready to replace the
    // section's types (typetables::commitTypeTable), changing nothing. A
    // table that would leave a saved table File > Open does not read back is
    // refused before anything is asked; one that would change the lithology
    // name of intervals is taken only when `approve` says yes to the question
    // naming the changes. On
    // nullopt, `refusal` (when given) gets the message that says why, empty
    // when the question was declined; else `notice` (when given) what the
    // read changed, empty if nothing.
    std::optional<typetables::PreparedTypes>
    ReadLithTypesFile(const QString &path,
                      const std::function<bool(const typetables::RenameQuestion &)> &approve,
                      QString *refusal = nullptr, QString *notice = nullptr);
    QString writeSedLogFile();
    void parseColumn();
    QString writeFMTypes() const;
    void extrapolateVelocities();
    void SavePDF(bool toFile);
    // The outline of interval i's box, width by height, origin at its top left.
    plot::Figure drawBox(qint64 i, double width, double height);

Q_SIGNALS:
    // The lithology or formation types were replaced or merged; the inspector
    // palette listens while it is bound to this window and refills its pop-up.
    void typeTablesChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Tab and Shift+Tab, and Qt's own move when the control with the keyboard
    // is hidden or disabled: the latter never lands on the column.
    bool focusNextPrevChild(bool next) override;

private:
    bool closing_ = false;
    // Where the mouse was last seen over the canvas; none once it left. Each
    // full paint renews the readout there, so that it follows an open, a new
    // unit, scale or scroll position without waiting for the mouse to move.
    std::optional<QPoint> mouseOnCanvas_;
    QString readoutAt(int x, int y) const;
    // Where updateColumnSelection asked for the column to be drawn again
    // from the last paint; the next paint takes it over.
    QRegion selectionDirty_;
    // True from a focus-loss check of the section height until its notice is
    // closed, so that a focus change meanwhile does not start a second one.
    bool sectionHeightCheckPending_ = false;
    // The control registry: every control under its name.
    QHash<QString, QWidget *> controls_;
    // Keeps each control's locked sides as the window is resized.
    toolkit::AnchoredLayout *anchors_ = nullptr;

    void createControl(const ControlEntry &entry);
    void createControls(const ControlEntry *first, const ControlEntry *last);
    void setUpFocusOrder();
    void setUpPageButtons();
    template <typename T>
    T *controlAs(const QString &name) const;
};
