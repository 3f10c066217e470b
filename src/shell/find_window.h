#pragma once
// The "Find In Notes" sheet: asks for the snippet to search the notes of a
// section window for. Each section window has at most one of its own; it acts
// on the window it was opened for until it closes.

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class Window1;

class FindWindow : public QDialog {
    Q_OBJECT

public:
    // The find sheet open over w, or a new one acting on w (shown window-modal
    // over it).
    static FindWindow *instance(Window1 *w);
    // The find sheet open over `over` (any open one when over is nullptr), or
    // nullptr.
    static FindWindow *existing(Window1 *over = nullptr);

    // The section window the sheet acts on; empty once that window is gone.
    QPointer<Window1> w;

    QLabel *Label1() const { return label1_; }
    QPushButton *PushButton1() const { return pushButton1_; }
    QLineEdit *TextField1() const { return textField1_; }

    void PushButton1_Action();

    // Closing ends this window's sheet at once; the next Find in Notes builds
    // a new sheet even before this one is deleted.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit FindWindow(Window1 *target);
    void Layout();
    void CreateControls();
    void CreateControls0();
    void Event_Open(Window1 *target);

    QLabel *label1_ = nullptr;
    QPushButton *pushButton1_ = nullptr;
    QLineEdit *textField1_ = nullptr;
};
