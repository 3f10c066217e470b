#pragma once
// The "Add Well Data" sheet: the user pastes a table of formation tops into
// its grid, gives the well head and says which column holds what; OK turns
// the rows into intervals at the base of the section window the sheet was
// opened over. At most one exists. It is shown without blocking, window-modal
// over its section window, carries the program's menu bar and serves
// Edit > Paste itself. The conversion is welldata::importWell.

#include "import/well_data/ui/well_grid_model.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QTableView;
class Window1;
namespace toolkit {
class AnchoredLayout;
}

class BoreholeWindow : public QDialog {
    Q_OBJECT

public:
    // The sheet open over `over` (any open one when over is nullptr), or
    // nullptr.
    static BoreholeWindow *existing(Window1 *over = nullptr);
    // The sheet open over w, or a new one over w (nullptr when w is none).
    static BoreholeWindow *instance(Window1 *w);

    // The section window the rows go into; empty once that window is gone.
    QPointer<Window1> w;
    // Whether the tops are depths; taken from "Depths" when OK is pressed.
    bool depths = true;
    // The grid's column widths, one "110" per column.
    QString ss;

    // The area below the menu bar in which the controls stand.
    QWidget *contentArea() const { return content_; }

    // ---- controls, each registered under its name ------------------------------
    QWidget *control(const QString &name) const;
    QPushButton *PushButton1() const;
    QPushButton *PushButton2() const;
    QTableView *Listbox1() const;
    QLabel *Label1() const;
    QLineEdit *TextField1() const;
    QLabel *Label2() const;
    QLabel *Label3() const;
    QLabel *Label4() const;
    QLineEdit *TextField2() const;
    QLineEdit *TextField3() const;
    QLineEdit *TextField4() const;
    QLabel *Label5() const;
    QRadioButton *RadioButton1() const;
    QRadioButton *RadioButton2() const;
    QComboBox *PopupMenuUnits2() const;
    QLabel *Label9() const;
    QGroupBox *GroupBox1() const;
    QComboBox *PopupMenu1() const;
    QLabel *Label10() const;
    QLabel *Label11() const;
    QComboBox *PopupMenu2() const;
    QLabel *Label12() const;
    QLabel *Label13() const;
    QComboBox *PopupMenu3() const;
    QComboBox *PopupMenu4() const;
    QLabel *Label14() const;
    QComboBox *PopupMenu5() const;
    QLabel *Label15() const;
    QComboBox *PopupMenu6() const;
    QLabel *Label16() const;
    QLineEdit *TextFieldTotalDepth() const;
    QLabel *Label17() const;
    QLineEdit *TextFieldNheader() const;
    // The cells of the grid.
    welldataui::WellGridModel *grid() const;

    // ---- handlers ---------------------------------------------------------------
    void PushButton1_Action();
    void PushButton2_Action();
    // Tints the even rows; fills the cell of the given size from (0, 0).
    bool Listbox1_CellBackgroundPaint(QPainter &g, const QSize &cell, qint64 row, qint64 column);
    // Starts editing the clicked cell.
    bool Listbox1_CellClick(qint64 row, qint64 column);
    void RadioButton1_Action();
    void RadioButton2_Action();
    // Edit > Paste while the sheet is in front: the grid from the clipboard's
    // text. A table wider than the pop-ups can assign is refused with a
    // message and the grid stays as it was.
    bool EditPaste_Action();
    // Before a menu opens or a shortcut is looked up while the sheet is active.
    void Event_EnableMenuItems();
    // The column pop-ups offer the grid's columns 0 to n, none chosen, and ss
    // holds n + 1 widths.
    void setPopUps(qint64 n);

    // Closing ends this window's sheet at once.
    void done(int result) override;

    struct ControlEntry; // one row of a creation table

private:
    explicit BoreholeWindow(Window1 *target);
    void Layout();
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void createControl(const ControlEntry &entry);
    void setUpGrid();
    void setUpFocusOrder();
    void bindHandlers();
    void AddMenuHandlers();
    void Event_Open(Window1 *target);
    void applyColumnWidths();
    void updateOkEnabled();
    welldataui::WellGridModel *grid_ = nullptr;
    template <typename T>
    T *controlAs(const char *name) const;

    QWidget *content_ = nullptr;
    QHash<QString, QWidget *> controls_;
    toolkit::AnchoredLayout *anchors_ = nullptr;
};
