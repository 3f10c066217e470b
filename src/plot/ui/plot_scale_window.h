#pragma once
// The "Set Plot Scale" sheet: pixels on screen per units in section, or fit
// to the window. It writes its result into the section window it opened for.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Window1;

class PlotScaleWindow : public QDialog {
    Q_OBJECT

public:
    // The sheet open over the given window (nullptr: the front section
    // window), or a new one; each section window has its own. Nothing
    // without a section window.
    static PlotScaleWindow *instance(Window1 *over = nullptr);
    explicit PlotScaleWindow(Window1 *over);

    QPointer<Window1> w;

    QPushButton *PushButton1() const { return pushButton1_; }
    QPushButton *PushButton2() const { return pushButton2_; }
    QLabel *Label1() const { return label1_; }
    QLineEdit *TextField1() const { return textField1_; }
    QLabel *Label2() const { return label2_; }
    QLineEdit *TextField2() const { return textField2_; }
    QLabel *Label3() const { return label3_; }
    QCheckBox *CheckBox1() const { return checkBox1_; }
    QLabel *Label4() const { return label4_; }

    void PushButton1_Action();
    void PushButton2_Action();
    void TextField1_TextChange();
    void TextField2_TextChange();
    void CheckBox1_Action();
    void Event_Open();
    void done(int result) override;

private:
    void CreateControls();
    QPushButton *pushButton1_ = nullptr;
    QPushButton *pushButton2_ = nullptr;
    QLabel *label1_ = nullptr;
    QLineEdit *textField1_ = nullptr;
    QLabel *label2_ = nullptr;
    QLineEdit *textField2_ = nullptr;
    QLabel *label3_ = nullptr;
    QCheckBox *checkBox1_ = nullptr;
    QLabel *label4_ = nullptr;
};
