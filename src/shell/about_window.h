#pragma once
// The About window: the program's picture, name, version and purpose. One
// shared window at most; it only informs. It shows the program's menu bar,
// whose section commands wait while it is in front.

#include <QImage>
#include <QMainWindow>

class QLabel;

namespace x_BrevanVadizar256 {
// The program picture "BrevanVadizar256.png" from the resource folder, read at
// the first call that finds it and kept; a null image while none can be read.
QImage BrevanVadizar256();
} // namespace x_BrevanVadizar256

class AboutWindow : public QMainWindow {
    Q_OBJECT

public:
    // The open About window, or a new one (not yet shown).
    static AboutWindow *instance();
    // The open About window, or nullptr.
    static AboutWindow *existing();

    QLabel *ImageWell1() const { return imageWell1_; }
    QLabel *Label1() const { return label1_; }
    QLabel *Label2() const { return label2_; }
    QLabel *Label3() const { return label3_; }
    QLabel *Label4() const { return label4_; }

private:
    AboutWindow();
    void Layout();
    void CreateControls();
    void CreateControls0();
    void Event_Open();

    QLabel *imageWell1_ = nullptr;
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *label3_ = nullptr;
    QLabel *label4_ = nullptr;
    QWidget *content_ = nullptr; // the area below the menu bar that holds the controls
};
