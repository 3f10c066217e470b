#pragma once
// Controls placed at fixed design positions that follow the edges of their
// container ("locked" sides). One object watches the root widget; whenever it
// is resized every control is placed again, containers before the controls
// inside them.
//
// A control locked to a side keeps its design distance from that side of its
// container; locked to two opposite sides it stretches; locked to neither of
// two opposite sides it keeps its design position on that axis. The container
// is usually the control's parent, but need not be: a control may follow a
// widget that only looks like its container (a tab panel whose pages stand
// beside it in the same parent).

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace toolkit {

enum Anchor : unsigned {
    LockLeft = 1,
    LockTop = 2,
    LockRight = 4,
    LockBottom = 8,
    LockAll = LockLeft | LockTop | LockRight | LockBottom,
};

class AnchoredLayout : public QObject {
    Q_OBJECT

public:
    // root: the widget whose resizing moves the controls; its current size is
    // the design size.
    explicit AnchoredLayout(QWidget *root);

    // Adds a control at its design rectangle, given in the coordinates of its
    // container at the container's design size. Containers must be added (or
    // be the root) before the controls that follow them.
    void add(QWidget *control, QWidget *container, const QRect &design, unsigned anchors);

    // Places every control for the current size of the root.
    void apply();

    // Where a control stands in its container for the given container size.
    static QRect place(const QRect &design, const QSize &designContainer,
                       const QSize &container, unsigned anchors);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        QPointer<QWidget> container;
        QRect design;
        QSize designContainer;
        unsigned anchors;
    };
    QSize designSizeOf(const QWidget *container) const;

    QPointer<QWidget> root_;
    QSize rootDesign_;
    std::vector<Entry> entries_;
};

} // namespace toolkit
