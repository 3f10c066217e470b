#include "inspector/name_lith_type.h"

#include "model/lithology_lists.h"
#include "toolkit/random.h"
#include "toolkit/text.h"
#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/prompts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

QPointer<NameLithType> &openSheet()
{
    static QPointer<NameLithType> sheet;
    return sheet;
}

// Replaces a picker's rows and selects `row` (none when out of range). Code
// filling a picker is no choice of the user's: no handler runs.
void fillPicker(QComboBox *picker, const QStringList &rows, qint64 row)
{
    const QSignalBlocker quiet(picker);
    picker->clear();
    picker->addItems(rows);
    picker->setCurrentIndex(row >= 0 && row < picker->count() ? int(row) : -1);
}

// Where `value` first stands in `list`; `current` when it is not there.
qint64 positionIn(const QStringList &list, const QString &value, qint64 current)
{
    const qsizetype at = list.indexOf(value);
    return at >= 0 ? qint64(at) : current;
}

} // namespace

std::optional<TypeName> NameLithType::ask(QWidget *over, bool formationMode, const QString &initial)
{
    if (NameLithType *open = existing()) {
        // One naming at a time; the open one is still waiting for its answer.
        open->raise();
        return std::nullopt;
    }
    auto *sheet = new NameLithType(over, formationMode);
    openSheet() = sheet;
    sheet->Event_Open(initial);
    QPointer<NameLithType> guard(sheet);
    toolkit::runModal(sheet);
    std::optional<TypeName> result = guard ? guard->result_ : std::nullopt;
    delete guard.data();
    return result;
}

NameLithType *NameLithType::existing() { return openSheet(); }

NameLithType::NameLithType(QWidget *over, bool formationMode)
    : QDialog(over)
    , formationMode_(formationMode)
{
    Layout();
    CreateControls();
}

void NameLithType::Layout()
{
    setObjectName(QStringLiteral("NameLithType"));
    setWindowTitle(QStringLiteral("Name"));
    // Modal to the whole program: while a name is asked for, neither the
    // palette nor the section window it works on may close or change.
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(334, 192);
}

void NameLithType::CreateControls()
{
    using namespace toolkit;
    auto *anchors = new AnchoredLayout(this);
    auto place = [&](QWidget *c, const char *name, int x, int y, int w, int h, unsigned locks) {
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, w, h);
        anchors->add(c, this, QRect(x, y, w, h), locks);
    };
    auto label = [this](const char *text) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto picker = [this] {
        auto *p = new QComboBox(this);
        p->setCurrentIndex(-1);
        return p;
    };

    textField1_ = new QLineEdit(this);
    place(textField1_, "TextField1", 99, 20, 215, 22, LockLeft | LockTop | LockRight);
    label1_ = label("New Name:");
    place(label1_, "Label1", 20, 21, 74, 20, LockLeft | LockTop);
    pushButtonOkay_ = new QPushButton(QStringLiteral("OK"), this);
    place(pushButtonOkay_, "PushButtonOkay", 234, 152, 80, 20, LockRight | LockBottom);
    pushButtonOkay_->setDefault(true);
    pushButtonOkay_->setAutoDefault(true);
    pushButtonCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    place(pushButtonCancel_, "PushButtonCancel", 20, 152, 80, 20, LockLeft | LockBottom);
    pushButtonCancel_->setAutoDefault(false);
    label2_ = label("Type:");
    place(label2_, "Label2", 20, 54, 65, 20, LockLeft | LockTop);
    label3_ = label("Group:");
    place(label3_, "Label3", 20, 86, 65, 20, LockLeft | LockTop);
    label4_ = label("Name:");
    place(label4_, "Label4", 20, 118, 65, 20, LockLeft | LockTop);
    popupMenuType_ = picker();
    place(popupMenuType_, "PopupMenuType", 99, 53, 215, 20, LockLeft | LockTop);
    popupMenuGroup_ = picker();
    place(popupMenuGroup_, "PopupMenuGroup", 99, 86, 215, 20, LockLeft | LockTop);
    popupMenuName_ = picker();
    place(popupMenuName_, "PopupMenuName", 99, 118, 215, 20, LockLeft | LockTop);

    QWidget::setTabOrder(textField1_, pushButtonOkay_);
    QWidget::setTabOrder(pushButtonOkay_, pushButtonCancel_);
    QWidget::setTabOrder(pushButtonCancel_, popupMenuType_);
    QWidget::setTabOrder(popupMenuType_, popupMenuGroup_);
    QWidget::setTabOrder(popupMenuGroup_, popupMenuName_);

    // Every edit of the field, typed or pasted, runs the type-ahead.
    connect(textField1_, &QLineEdit::textEdited, this, [this] { TextField1_TextChange(); });
    connect(pushButtonOkay_, &QPushButton::clicked, this, [this] { PushButtonOkay_Action(); });
    connect(pushButtonCancel_, &QPushButton::clicked, this, [this] { PushButtonCancel_Action(); });
    // A row the user chooses, with the mouse or the keyboard, is a pick.
    connect(popupMenuType_, &QComboBox::activated, this, [this] { PopupMenuType_Change(); });
    connect(popupMenuGroup_, &QComboBox::activated, this, [this] { PopupMenuGroup_Change(); });
    connect(popupMenuName_, &QComboBox::activated, this, [this] { PopupMenuName_Change(); });
}

void NameLithType::Event_Open(const QString &initial)
{
    // The field starts with the name given (a type's own name when it is
    // renamed), selected, so that OK at once hands that very name back and
    // typing replaces it. It is the user's own text: no built-in name is
    // looked up for it until the user edits it.
    textField1_->setText(toolkit::asTabField(initial));
    textField1_->selectAll();
    textField1_->setFocus();
    if (formationMode_) {
        // A formation is named by the user alone: no built-in list.
        for (QWidget *w : std::initializer_list<QWidget *>{popupMenuGroup_, popupMenuName_, popupMenuType_,
                                                           label2_, label3_, label4_})
            w->hide();
        return;
    }
    const QStringList types = typeArray();
    fillPicker(popupMenuType_, types, 0);
    theType = popupMenuType_->currentText();
    fillPicker(popupMenuGroup_, groupArray(), 0);
    theGroup = popupMenuGroup_->currentText();
    fillPicker(popupMenuName_, nameArray(), 0);
    // The first row only shows where the list starts; the sheet holds no
    // built-in name until the user picks or types one.
    theName.clear();
}

QStringList NameLithType::typeArray()
{
    const QStringList list = model::lithologyClasses();
    tIndex = positionIn(list, theType, tIndex);
    return list;
}

QStringList NameLithType::groupArray()
{
    const QStringList list = model::lithologyGroups(theType);
    gIndex = positionIn(list, theGroup, gIndex);
    return list;
}

QStringList NameLithType::nameArray()
{
    const model::LithologyNames names = model::lithologyNames(theType, theGroup);
    theColors = QList<model::Color>(names.colours.begin(), names.colours.end());
    nIndex = positionIn(names.names, theName, nIndex);
    return names.names;
}

void NameLithType::fillNames()
{
    fillPicker(popupMenuName_, nameArray(), 0);
    if (popupMenuName_->currentIndex() < 0)
        return;
    theName = popupMenuName_->currentText();
    textField1_->setText(theName);
    theKolor = theColors.value(0);
}

void NameLithType::TextField1_TextChange()
{
    // A name is one line of a TAB-separated table: a TAB or a line break typed
    // or pasted into it becomes a blank here, so that the name the section
    // keeps is the name a saved file gives back.
    const QString typed = textField1_->text();
    const QString clean = toolkit::asTabField(typed);
    if (clean != typed) {
        const int cursor = textField1_->cursorPosition() - int(typed.size() - clean.size());
        textField1_->setText(clean);
        textField1_->setCursorPosition(std::max(0, cursor));
    }
    // A formation's name is the typed text itself, never a lithology's.
    if (!formationMode_)
        FindSetSpinners();
}

void NameLithType::FindSetSpinners()
{
    const QString typed = textField1_->text();
    // An emptied field holds no name, whatever was picked or found before.
    if (typed.isEmpty()) {
        theName.clear();
        return;
    }
    const std::optional<model::BuiltInChoice> hit = model::firstLithologyStartingWith(typed);
    if (!hit) {
        theName.clear();
        return;
    }
    theName = hit->name;
    theType = hit->lithClass;
    theGroup = hit->group;
    // Each builder notes where the hit stands before its picker is filled.
    const QStringList types = typeArray();
    fillPicker(popupMenuType_, types, tIndex);
    const QStringList groups = groupArray();
    fillPicker(popupMenuGroup_, groups, gIndex);
    const QStringList names = nameArray();
    fillPicker(popupMenuName_, names, nIndex);
    theKolor = theColors.value(nIndex, hit->colour);
}

void NameLithType::PopupMenuType_Change()
{
    if (popupMenuType_->currentIndex() < 0)
        return;
    theType = popupMenuType_->currentText();
    fillPicker(popupMenuGroup_, groupArray(), 0);
    theGroup = popupMenuGroup_->currentText();
    fillNames();
}

void NameLithType::PopupMenuGroup_Change()
{
    if (popupMenuGroup_->currentIndex() < 0)
        return;
    theGroup = popupMenuGroup_->currentText();
    fillNames();
}

void NameLithType::PopupMenuName_Change()
{
    const int row = popupMenuName_->currentIndex();
    if (row < 0 || row >= theColors.size())
        return;
    theName = popupMenuName_->currentText();
    textField1_->setText(theName);
    theKolor = theColors.at(row);
}

void NameLithType::PushButtonOkay_Action()
{
    if (!formationMode_ && !theName.isEmpty()) {
        result_ = TypeName{theName, theType, theGroup, theKolor};
        accept();
        return;
    }
    const QString typed = textField1_->text();
    if (!typed.isEmpty()) {
        // A name of the user's own gets a colour of its own, opaque.
        toolkit::Random &random = toolkit::randomSource();
        const int r = int(random.InRange(0, 255));
        const int g = int(random.InRange(0, 255));
        const int b = int(random.InRange(0, 255));
        result_ = TypeName{typed, QString(), QString(), model::makeColor(r, g, b)};
        accept();
        return;
    }
    toolkit::prompts().message(this, QStringLiteral("No lithology name has been entered. If you do not "
                                                    "want to enter a lithology, click the Cancel Button"));
}

void NameLithType::PushButtonCancel_Action()
{
    result_.reset();
    reject();
}

void NameLithType::done(int result)
{
    if (openSheet() == this)
        openSheet() = nullptr;
    QDialog::done(result);
}
