/*
 * Keeps one search sheet per section window and hands the typed text to that window's search.
 * instance() reuses a listed sheet or builds and lists a new one; OK stores the text in the target
 * window, runs its search and closes the sheet. done() takes the sheet off the shared list, which
 * holds guarded pointers and does not own the sheets.
 */
#include "shell/find_window.h"

#include "section_window/window1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {
// The open sheets, at most one over each section window: the command chosen in
// another window must search that window, not the one a sheet is open over.
QList<QPointer<FindWindow>> &openSheets()
{
    static QList<QPointer<FindWindow>> open;
    return open;
}
} // namespace

FindWindow *FindWindow::existing(Window1 *over)
{
    // A null entry is a sheet already deleted. With no window given, the earliest opened sheet
    // still listed is returned.
    for (const QPointer<FindWindow> &sheet : std::as_const(openSheets()))
        if (sheet && (!over || sheet->w == over))
            return sheet;
    return nullptr;
}

FindWindow *FindWindow::instance(Window1 *w)
{
    if (FindWindow *open = existing(w))
        return open;
    auto *sheet = new FindWindow(w);
    openSheets().append(sheet);
    return sheet;
}

FindWindow::FindWindow(Window1 *target)
    : QDialog(target)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open(target);
}

void FindWindow::Layout()
{
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("Find In Notes"));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(354, 148);
}

void FindWindow::CreateControls() { CreateControls0(); }

void FindWindow::CreateControls0()
{
    label1_ = new QLabel(QStringLiteral("Enter the text snippet that you want to search for in the "
                                        "Notes Field. The search is not case-sensitive."),
                         this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setGeometry(20, 20, 314, 39);

    pushButton1_ = new QPushButton(QStringLiteral("OK"), this);
    pushButton1_->setObjectName(QStringLiteral("PushButton1"));
    pushButton1_->setDefault(true);
    pushButton1_->setAutoDefault(true);
    pushButton1_->setGeometry(254, 108, 80, 20);
    connect(pushButton1_, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    textField1_ = new QLineEdit(this);
    textField1_->setObjectName(QStringLiteral("TextField1"));
    textField1_->setGeometry(20, 71, 314, 22);

    setTabOrder(pushButton1_, textField1_);
    textField1_->setFocus();
}

void FindWindow::Event_Open(Window1 *target) { w = target; }

void FindWindow::done(int result)
{
    // Must happen here: delete-on-close deletes the sheet later, so until then its pointer stays
    // non-null and instance() would hand out the closing sheet.
    openSheets().removeIf([this](const QPointer<FindWindow> &sheet) { return !sheet || sheet == this; });
    QDialog::done(result);
}

void FindWindow::PushButton1_Action()
{
    const QString text = textField1_->text();
    // Empty text closes the sheet without a search and leaves the earlier searchText in place.
    if (!text.isEmpty() && w) {
        w->searchText = text;
        // The sheet stays open while the search runs and shows its messages.
        w->FindTextinNotes();
    }
    close();
}

// The controls keep their distance to the right and bottom edges as the sheet
// is resized.
void FindWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // 354 and 148 are the starting size from Layout(), on which the positions in CreateControls0()
    // are based. At 400 by 200, dx is 46 and dy is 52, so the field becomes 360 wide and the
    // button moves to 300, 160.
    const int dx = width() - 354;
    const int dy = height() - 148;
    label1_->setGeometry(20, 20, qMax(10, 314 + dx), 39);
    textField1_->setGeometry(20, 71, qMax(10, 314 + dx), 22);
    pushButton1_->move(254 + dx, 108 + dy);
}
