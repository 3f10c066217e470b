/*
 * Recomputes the geometry of registered controls from their design rectangles whenever the root
 * widget is resized. add() records a control with its container's design size, the event filter
 * calls apply() on a resize, and apply() runs place() on the entries in the order they were added.
 * That order matters: a container must already have its new size when its controls are computed
 * from it.
 */
#include "toolkit/ui/anchored_layout.h"

#include <QEvent>
#include <QWidget>

namespace toolkit {

AnchoredLayout::AnchoredLayout(QWidget *root)
    : QObject(root)
    , root_(root)
    , rootDesign_(root->size())
{
    root->installEventFilter(this);
}

QSize AnchoredLayout::designSizeOf(const QWidget *container) const
{
    if (container == root_)
        return rootDesign_;
    // A container added earlier counts with its recorded design size, whatever its size is now;
    // one never added counts with its current size.
    for (const Entry &e : entries_)
        if (e.control == container)
            return e.design.size();
    return container ? container->size() : QSize();
}

void AnchoredLayout::add(QWidget *control, QWidget *container, const QRect &design, unsigned anchors)
{
    if (!control || !container)
        return;
    entries_.push_back({control, container, design, designSizeOf(container), anchors});
}

QRect AnchoredLayout::place(const QRect &design, const QSize &designContainer,
                            const QSize &container, unsigned anchors)
{
    auto axis = [](int pos, int length, int designOuter, int outer, bool lockLow, bool lockHigh,
                   int &newPos, int &newLength) {
        // With position 10, length 80 and designOuter 100 the gap is 10; at outer 150 both locks
        // give length 130, the high lock alone gives position 60.
        const int highGap = designOuter - (pos + length);
        newPos = pos;
        newLength = length;
        if (lockLow && lockHigh)
            newLength = outer - pos - highGap;
        else if (lockHigh)
            newPos = outer - highGap - length;
        if (newLength < 0)
            newLength = 0;
    };
    int x, w, y, h;
    axis(design.x(), design.width(), designContainer.width(), container.width(),
         anchors & LockLeft, anchors & LockRight, x, w);
    axis(design.y(), design.height(), designContainer.height(), container.height(),
         anchors & LockTop, anchors & LockBottom, y, h);
    return QRect(x, y, w, h);
}

void AnchoredLayout::apply()
{
    for (const Entry &e : entries_) {
        // A QPointer turns null when its widget is deleted, so such entries are passed over.
        if (!e.control || !e.container)
            continue;
        const QSize containerSize = e.container == root_ ? root_->size() : e.container->size();
        QRect r = place(e.design, e.designContainer, containerSize, e.anchors);
        // A container that is not the parent: translate from its coordinates
        // into the parent's.
        QWidget *parent = e.control->parentWidget();
        if (parent && e.container != parent)
            r.translate(e.container->mapTo(parent, QPoint(0, 0)));
        if (e.control->geometry() != r)
            e.control->setGeometry(r);
    }
}

bool AnchoredLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == root_ && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace toolkit
