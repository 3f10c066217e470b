#pragma once
// The floating "Inspector" palette: the lithology or formation types of one
// section window (colour, width, add, rename or merge, delete), its drawing
// options, its unit, whether it is coloured by lithology or by formation, and
// its sonic velocities and two-way time. It holds no section data: every
// command reads and writes the section window it is bound to, which its title
// names. At most one is open. It serves the section window in front: it binds
// to the front window when it opens, to the window the Inspector Palette
// command is chosen in, and again whenever another section window becomes the
// active one, so that it never changes a window the user is not looking at.
// While a modal dialog is open over its window (a sheet or a question), it
// changes nothing there.

#include <QPointer>
#include <QString>
#include <QWidget>

class ColourSwatch;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class Window1;
namespace toolkit {
class TabPanel;
}

class InspectorPalette : public QWidget {
    Q_OBJECT

public:
    // The open palette, or a new one, bound to the front section window and shown.
    static InspectorPalette *instance();
    // The open palette, or nullptr.
    static InspectorPalette *existing();

    // The section window every command acts on; empty when there is none.
    QPointer<Window1> w;
    // The name the last naming handed back ("" after a cancel).
    QString newName;
    // The type the list shows when it is next loaded, an index into the
    // table the section is coloured by. The chosen type of every command is
    // the pop-up's selected row, which each refill sets from this.
    qint64 theLithology = 0;

    // Where the palette (its frame `palette` in size, its top now at `top`)
    // goes beside a section window whose frame is `window`: 10 to the right
    // of it when it fits there, else over its right part, 10 inside its right
    // edge; always wholly inside `available`, the screen's available area.
    static QPoint palettePlace(const QRect &available, const QSize &palette, const QRect &window, int top);

    toolkit::TabPanel *TabPanel1() const { return tabPanel1_; }
    QComboBox *PopupMenuUnits() const { return popupMenuUnits_; }
    QLabel *Label7() const { return label7_; }
    QGroupBox *GroupBox2() const { return groupBox2_; }
    QCheckBox *CheckBoxRaggedEdge() const { return checkBoxRaggedEdge_; }
    QSlider *SliderRoughness() const { return sliderRoughness_; }
    QSlider *SliderThickness() const { return sliderThickness_; }
    QCheckBox *CheckBox2() const { return checkBox2_; }
    QLabel *Label3() const { return label3_; }
    QLabel *Label4() const { return label4_; }
    QLabel *Label6() const { return label6_; }
    QLabel *Label5() const { return label5_; }
    QCheckBox *CheckBox1() const { return checkBox1_; }
    QGroupBox *GroupBox1() const { return groupBox1_; }
    QLabel *Label1() const { return label1_; }
    QSlider *Slider1() const { return slider1_; }
    QLabel *Label2() const { return label2_; }
    QComboBox *PopupMenu1() const { return popupMenu1_; }
    ColourSwatch *Rectangle13() const { return rectangle13_; }
    QPushButton *PushButtonRename() const { return pushButtonRename_; }
    QPushButton *PushButtonNew() const { return pushButtonNew_; }
    QPushButton *BevelButtonDelete() const { return bevelButtonDelete_; }
    QCheckBox *CheckBoxOutlineOnly() const { return checkBoxOutlineOnly_; }
    QGroupBox *GroupBox3() const { return groupBox3_; }
    QRadioButton *RadioButton1() const { return radioButton1_; }
    QRadioButton *RadioButton2() const { return radioButton2_; }
    QGroupBox *GroupBox4() const { return groupBox4_; }
    QCheckBox *CheckBox5() const { return checkBox5_; }
    QLabel *Label9() const { return label9_; }
    QCheckBox *CheckBox3() const { return checkBox3_; }

    // Control handlers.
    void PopupMenuUnits_Change();
    void CheckBoxRaggedEdge_Action();
    void SliderRoughness_ValueChanged();
    void SliderThickness_ValueChanged();
    void CheckBox2_Action();
    void CheckBox1_Action();
    void Slider1_ValueChanged();
    void PopupMenu1_Change();
    void Rectangle13_MouseUp();
    void PushButtonRename_Action();
    void PushButtonNew_Action();
    void BevelButtonDelete_Action();
    void CheckBoxOutlineOnly_Action();
    void RadioButton1_Action();
    void RadioButton2_Action();
    void CheckBox5_Action();
    void CheckBox3_Action();

    // Window events.
    void Event_Open();
    void Event_Close();
    void Event_Activate();
    void Event_Deactivate();

    // Refills the type pop-up from the table the section is coloured by and
    // selects `row` (the nearest row there is); the swatch and the width
    // follow the selected type.
    void refreshPopup(qint64 row);
    // The whole type group: caption, rows, the type theLithology names.
    void LoadLith();
    // Binds to the front section window, stands beside it and shows its settings.
    void RefreshMe();
    // The same for `target`, the window a command chose the palette in.
    void bindTo(Window1 *target);
    // Binds to `front`, the section window that has just become the active
    // one, unless a command of the palette is running.
    void follow(Window1 *front);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    InspectorPalette();
    void Layout();
    void CreateControls();
    void CreateControls0();
    void bindMenuCommands();
    void showSelectedType();
    // Makes `t` the palette's owner, which the palette stays above.
    void belongTo(Window1 *t);
    void placeBeside(Window1 *t);
    // The bound window's drawing options, unit, colouring and velocity switch.
    void showWindowSettings();
    // "Inspector: " and the bound window's title.
    void showTitle();
    // The bound window when the palette may change it; nullptr when there is
    // none or a modal dialog is open over it (the controls then show the
    // window's settings again).
    Window1 *editableTarget();
    void setTypeControlsEnabled(bool enabled);
    void showVelocityControls(bool on);

    // While a command runs (and its dialogs are up) the palette keeps its
    // target, whatever window comes to the front meanwhile.
    int busy_ = 0;
    friend class PaletteCommand;
    QMetaObject::Connection typesChanged_;
    QMetaObject::Connection titleChanged_;

    toolkit::TabPanel *tabPanel1_ = nullptr;
    QComboBox *popupMenuUnits_ = nullptr;
    QLabel *label7_ = nullptr;
    QGroupBox *groupBox2_ = nullptr;
    QCheckBox *checkBoxRaggedEdge_ = nullptr;
    QSlider *sliderRoughness_ = nullptr;
    QSlider *sliderThickness_ = nullptr;
    QCheckBox *checkBox2_ = nullptr;
    QLabel *label3_ = nullptr;
    QLabel *label4_ = nullptr;
    QLabel *label6_ = nullptr;
    QLabel *label5_ = nullptr;
    QCheckBox *checkBox1_ = nullptr;
    QGroupBox *groupBox1_ = nullptr;
    QLabel *label1_ = nullptr;
    QSlider *slider1_ = nullptr;
    QLabel *label2_ = nullptr;
    QComboBox *popupMenu1_ = nullptr;
    ColourSwatch *rectangle13_ = nullptr;
    QPushButton *pushButtonRename_ = nullptr;
    QPushButton *pushButtonNew_ = nullptr;
    QPushButton *bevelButtonDelete_ = nullptr;
    QCheckBox *checkBoxOutlineOnly_ = nullptr;
    QGroupBox *groupBox3_ = nullptr;
    QRadioButton *radioButton1_ = nullptr;
    QRadioButton *radioButton2_ = nullptr;
    QGroupBox *groupBox4_ = nullptr;
    QCheckBox *checkBox5_ = nullptr;
    QLabel *label9_ = nullptr;
    QCheckBox *checkBox3_ = nullptr;
};
