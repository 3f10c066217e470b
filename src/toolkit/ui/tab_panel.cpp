/*
 * Draws tabs and a pane, and switches pages by showing and hiding widgets without moving them. The
 * tab bar alone holds the selection: a click or setValue changes it, and its signal then runs
 * showPage and emits changed. Captions come first, since they size the widget lists that addToPage
 * fills.
 */
#include "toolkit/ui/tab_panel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

namespace toolkit {

TabPanel::TabPanel(QWidget *parent)
    : QWidget(parent)
    , bar_(new QTabBar(this))
{
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setUsesScrollButtons(false);
    setFocusProxy(bar_);
    connect(bar_, &QTabBar::currentChanged, this, [this](int page) {
        showPage(page);
        Q_EMIT changed(page);
    });
}

void TabPanel::setPageCaptions(const QStringList &captions)
{
    // While the bar is silent its passing selections neither switch pages nor emit changed, so
    // showPage is called by hand once the new tabs stand.
    const QSignalBlocker blocker(bar_);
    while (bar_->count() > 0)
        bar_->removeTab(bar_->count() - 1);
    for (const QString &caption : captions)
        bar_->addTab(caption);
    pages_.resize(size_t(captions.size()));
    bar_->setCurrentIndex(captions.isEmpty() ? -1 : 0);
    showPage(bar_->currentIndex());
    placeTabBar();
    update();
}

int TabPanel::pageCount() const { return bar_->count(); }

QString TabPanel::pageCaption(int page) const { return bar_->tabText(page); }

int TabPanel::value() const { return bar_->currentIndex(); }

void TabPanel::setValue(int page)
{
    if (page >= 0 && page < bar_->count())
        bar_->setCurrentIndex(page);
}

void TabPanel::addToPage(int page, QWidget *w)
{
    if (!w || page < 0 || size_t(page) >= pages_.size())
        return;
    // The list holds QPointers, which turn null when a widget is deleted; showPage therefore tests
    // each one before using it.
    pages_[size_t(page)].push_back(w);
    w->setVisible(page == value());
}

void TabPanel::showPage(int page)
{
    // Hide the other pages first, so that the focus never lands on them.
    for (size_t p = 0; p < pages_.size(); ++p)
        if (int(p) != page)
            for (const QPointer<QWidget> &w : pages_[p])
                if (w)
                    w->hide();
    if (page >= 0 && size_t(page) < pages_.size())
        for (const QPointer<QWidget> &w : pages_[size_t(page)])
            if (w)
                w->show();
}

void TabPanel::resizeEvent(QResizeEvent *) { placeTabBar(); }

void TabPanel::placeTabBar()
{
    const QSize hint = bar_->sizeHint();
    bar_->setGeometry(0, 0, std::min(hint.width(), width()), hint.height());
}

void TabPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = bar_->size();
    frame.tabBarRect = bar_->geometry();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // With a bar 30 high and an overlap of 2 the pane starts at y = 28, so the tabs cover that
    // strip of its top edge.
    frame.rect = rect().adjusted(0, bar_->height() - overlap, 0, 0);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

} // namespace toolkit
