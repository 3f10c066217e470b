#pragma once
// The "Name" sheet over the inspector palette: the name of a new lithology or
// formation type, or a new name for one. For a lithology it offers the
// built-in lithology list through three pickers (class, group, name) and a
// type-ahead on the typed name, which also give the type its class, group and
// colour. At most one is open at a time.

#include "model/records.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the sheet hands back on OK.
struct TypeName {
    QString name;
    QString lithClass; // empty for a name of the user's own
    QString group;     // likewise
    model::Color colour = 0;
};

class NameLithType : public QDialog {
    Q_OBJECT

public:
    // Shows the sheet modally over `over` and returns the name; nothing for
    // Cancel or any close without OK. The field starts with `initial`,
    // selected, taken as the user's own name until it is edited. In formation
    // mode only the name field shows and the typed text is the name.
    static std::optional<TypeName> ask(QWidget *over, bool formationMode, const QString &initial);
    // The open sheet, or nullptr.
    static NameLithType *existing();

    QLineEdit *TextField1() const { return textField1_; }
    QLabel *Label1() const { return label1_; }
    QPushButton *PushButtonOkay() const { return pushButtonOkay_; }
    QPushButton *PushButtonCancel() const { return pushButtonCancel_; }
    QLabel *Label2() const { return label2_; }
    QLabel *Label3() const { return label3_; }
    QLabel *Label4() const { return label4_; }
    QComboBox *PopupMenuType() const { return popupMenuType_; }
    QComboBox *PopupMenuGroup() const { return popupMenuGroup_; }
    QComboBox *PopupMenuName() const { return popupMenuName_; }

    bool formationMode() const { return formationMode_; }
    // The built-in name chosen so far (empty: none), with its class, group and colour.
    QString chosenName() const { return theName; }
    QString chosenClass() const { return theType; }
    QString chosenGroup() const { return theGroup; }
    model::Color chosenColour() const { return theKolor; }

    // Control handlers.
    void TextField1_TextChange();
    void PushButtonOkay_Action();
    void PushButtonCancel_Action();
    void PopupMenuType_Change();
    void PopupMenuGroup_Change();
    void PopupMenuName_Change();

    // The pick lists for the current choice; each notes where the chosen
    // value stands in the list it builds (left as it was when not in it).
    QStringList typeArray();
    QStringList groupArray();
    QStringList nameArray();
    // The type-ahead: the first built-in name that begins with the field's text.
    void FindSetSpinners();

    void done(int result) override;

private:
    NameLithType(QWidget *over, bool formationMode);
    void Layout();
    void CreateControls();
    void Event_Open(const QString &initial);
    void fillNames(); // the name picker for theType and theGroup, first row chosen

    QString theType;
    QString theGroup;
    QString theName;
    QList<model::Color> theColors;
    model::Color theKolor = 0;
    qint64 tIndex = 0;
    qint64 gIndex = 0;
    qint64 nIndex = 0;

    bool formationMode_ = false;
    std::optional<TypeName> result_;

    QLineEdit *textField1_ = nullptr;
    QLabel *label1_ = nullptr;
    QPushButton *pushButtonOkay_ = nullptr;
    QPushButton *pushButtonCancel_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *label3_ = nullptr;
    QLabel *label4_ = nullptr;
    QComboBox *popupMenuType_ = nullptr;
    QComboBox *popupMenuGroup_ = nullptr;
    QComboBox *popupMenuName_ = nullptr;
};
