#pragma once
// The "Calculate Thickness" sheet: the thickness of the interval being added
// in a section window from tape, GPS, Jacob-staff or eye-height readings.
// At most one is open over each section window; it acts on that window, shows
// the result of the page while the readings are typed, and its OK writes the
// thickness and the method into that window's interval page and the interval
// being added, starting an add at the top of the section when none is under way.

#include "model/records.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Window1;
namespace thickness {
struct Display;
struct Readings;
}
namespace toolkit {
class AnchoredLayout;
class TabPanel;
}

class CalculateThicknessWindow : public QDialog {
    Q_OBJECT

public:
    // The calculator open over `over` (nullptr: the front section window),
    // or a new one over it. Nothing when there is no section window to act on.
    static CalculateThicknessWindow *instance(Window1 *over = nullptr);
    // The calculator open over `over` (nullptr: any open calculator), or nullptr.
    static CalculateThicknessWindow *existing(Window1 *over = nullptr);

    // The section window the calculator acts on; empty once that window is gone.
    QPointer<Window1> w;
    // The base and the top of the GPS page, with the receiver's uncertainties.
    model::geoPoint GPSend;
    model::geoPoint GPSstart;

    // ---- controls, each registered under its name ------------------------------
    QWidget *control(const QString &name) const;
    toolkit::TabPanel *TabPanel1() const;
    QGroupBox *GroupBox1() const;
    QLabel *Label4() const;
    QLabel *Label3() const;
    QLineEdit *TextFieldTapeAz() const;
    QLineEdit *TextFieldTapeSlope() const;
    QGroupBox *GroupBox2() const;
    QLabel *Label6() const;
    QLabel *Label5() const;
    QLineEdit *TextFieldTapeTop() const;
    QLineEdit *TextFieldTapeBase() const;
    QGroupBox *GroupBox3() const;
    QLineEdit *TextFieldGPSBaseLong() const;
    QLabel *Label7() const;
    QLineEdit *TextFieldGPSBaseLat() const;
    QLineEdit *TextFieldGPSBaseElev() const;
    QLabel *Label9() const;
    QLabel *Label8() const;
    QGroupBox *GroupBox4() const;
    QLineEdit *TextFieldGPSTopElev() const;
    QLineEdit *TextFieldGPSTopLat() const;
    QLineEdit *TextFieldGPSTopLong() const;
    QLabel *Label12() const;
    QLabel *Label11() const;
    QLabel *Label10() const;
    QLabel *Label14() const;
    QLabel *Label15() const;
    QLineEdit *TextFieldEyeHeight() const;
    QLineEdit *TextFieldEyeHeightNum() const;
    QLabel *Label16() const;
    QLabel *Label17() const;
    QLineEdit *TextFieldStaffLength() const;
    QLineEdit *TextFieldStaffNum() const;
    QLabel *Label18() const;
    QLabel *Label19() const;
    QLabel *LabelUnits() const;
    QLabel *LabelUnits1() const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    QLineEdit *TextFieldStrike() const;
    QLineEdit *TextFieldDip() const;
    QPushButton *PushButton1() const;
    QPushButton *PushButton2() const;
    QLabel *LabelCalcThickness() const;
    QLabel *Label13() const;

    // ---- handlers ---------------------------------------------------------------
    void TabPanel1_Change(toolkit::TabPanel *panel);
    void TextFieldTapeAz_TextChange(QLineEdit *field);
    void TextFieldTapeSlope_TextChange(QLineEdit *field);
    void TextFieldTapeTop_TextChange(QLineEdit *field);
    void TextFieldTapeBase_TextChange(QLineEdit *field);
    void TextFieldGPSBaseLong_TextChange(QLineEdit *field);
    void TextFieldGPSBaseLat_TextChange(QLineEdit *field);
    void TextFieldGPSBaseElev_TextChange(QLineEdit *field);
    void TextFieldGPSTopElev_TextChange(QLineEdit *field);
    void TextFieldGPSTopLat_TextChange(QLineEdit *field);
    void TextFieldGPSTopLong_TextChange(QLineEdit *field);
    void TextFieldEyeHeight_TextChange(QLineEdit *field);
    void TextFieldEyeHeightNum_TextChange(QLineEdit *field);
    void TextFieldStaffLength_TextChange(QLineEdit *field);
    void TextFieldStaffNum_TextChange(QLineEdit *field);
    void TextFieldStrike_TextChange(QLineEdit *field);
    void TextFieldDip_TextChange(QLineEdit *field);
    void PushButton1_Action(QPushButton *button);
    void PushButton2_Action(QPushButton *button);

    // ---- computations: each shows the result of its page and returns the
    // thickness OK would store there (0 while OK would refuse the readings) ---------
    double CalcGPSThickness();
    double CalcTapeThickness();
    // The result of the page shown.
    void writeThicknessLabel();

    // Closing takes the calculator off its window at once, so that the next
    // press of the button opens a fresh one.
    void done(int result) override;

    struct ControlEntry; // one row of a creation table

private:
    explicit CalculateThicknessWindow(Window1 *target);
    void Layout();
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void createControl(const ControlEntry &entry);
    void setUpFocusOrder();
    void Event_Open(Window1 *target);
    void bindHandlers();

    thickness::Readings readings() const;
    QString units() const;
    void showResult(const thickness::Display &display);
    template <typename T>
    T *controlAs(const char *name) const;

    QHash<QString, QWidget *> controls_;
    toolkit::AnchoredLayout *anchors_ = nullptr;
};
