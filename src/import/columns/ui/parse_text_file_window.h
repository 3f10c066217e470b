#pragma once
// The "Parse Text File" dialog of File > Parse Column: a column file shown
// as a grid of checked rows, the pop-ups that assign its columns to interval
// fields, the first row with data, the unit and the direction of the file.
// "Okay" builds the intervals in the section window the command ran in.

#include "toolkit/text.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
namespace sectionlists {
class SectionChange;
}
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Window1;

namespace columnsui {
class PreviewModel;
}

class ParseTextFileWindow : public QDialog {
    Q_OBJECT

public:
    // The open dialog, or a new one for the given section window.
    static ParseTextFileWindow *instance(Window1 *over);
    explicit ParseTextFileWindow(Window1 *over);

    // The section window the dialog imports into.
    QPointer<Window1> w;

    // Scans the file's text and fills the grid and the assignment pop-ups.
    // `replaced` names the file's lines whose bytes could not be read as
    // text; the import's closing message tells them.
    void ParseTextFile(const QString &text, const toolkit::ReplacedBytes &replaced = {});

    // ---- controls ------------------------------------------------------------
    QLabel *Label1() const;
    QPushButton *PushButton1() const;
    QPushButton *PushButton2() const;
    QTableView *Listbox1() const;
    QLabel *Label3() const;
    QLineEdit *TextField1() const;
    QGroupBox *GroupBox1() const;
    QComboBox *PopupMenu5() const;
    QLabel *Label6() const;
    QLabel *Label7() const;
    QComboBox *PopupMenu3() const;
    QComboBox *PopupMenu2() const;
    QLabel *Label5() const;
    QLabel *Label4() const;
    QComboBox *PopupMenu4() const;
    QComboBox *PopupMenu6() const;
    QLabel *Label8() const;
    QComboBox *PopupMenu7() const;
    QLabel *Label9() const;
    QComboBox *PopupMenu8() const;
    QLabel *Label10() const;
    QLabel *Label11() const;
    QComboBox *PopupMenu10() const;
    QLabel *Label12() const;
    QComboBox *PopupMenu11() const;
    QLabel *Label13() const;
    QComboBox *PopupMenu12() const;
    QLabel *Label14() const;
    QLabel *Label15() const;
    QComboBox *PopupMenu13() const;
    QComboBox *ComboBox1() const;
    QLabel *Label16() const;
    QLabel *Label17() const;
    QComboBox *PopupMenu14() const;
    QComboBox *PopupMenu15() const;
    QLabel *Label18() const;
    QLabel *Label19() const;
    QComboBox *PopupMenu16() const;
    QComboBox *PopupMenu9() const;
    QLabel *Label20() const;
    QComboBox *PopupMenu17() const;
    QRadioButton *RadioButton1() const;
    QRadioButton *RadioButton2() const;

    columnsui::PreviewModel *previewModel() const { return preview_; }

    // ---- handlers ------------------------------------------------------------
    void PushButton1_Action();
    void PushButton2_Action();
    void PopupMenu5_Change();
    void PopupMenu3_Change();
    void Event_Open();

private:
    void CreateControls();
    template <typename T>
    T *controlAs(const char *name) const;

    columnsui::PreviewModel *preview_ = nullptr;
    toolkit::ReplacedBytes replaced_;
};

namespace columnsui {

// Brings a section window's views up to date after intervals were imported:
// the displayed interval keeps its interval when the import went under it,
// the lists are rebuilt (the sample list too, whose interval numbers moved),
// the inspector hears of new types or of the unit an empty section took from
// the file, and the column is repainted.
// Before an import changes the section: the lists will be read anew.
void announceImport(Window1 &w, sectionlists::SectionChange &change);
void refreshAfterImport(Window1 &w, qint64 placedAtBase, bool typesOrUnitChanged);

} // namespace columnsui
