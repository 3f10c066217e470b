/*
 * Turns one table row into a live control: looks up the container, has make() create the widget,
 * registers it, converts its rectangle and hands it to the anchored layout. Rows must name
 * containers before their contents, since the lookup reads the registry that each call extends.
 */
#include "toolkit/ui/control_builder.h"

#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/tab_panel.h"

#include <QGroupBox>

namespace toolkit {

ControlBuilder::ControlBuilder(QWidget *root, AnchoredLayout &layout, Registry &registry)
    : root_(root)
    , layout_(layout)
    , registry_(registry)
{}

QWidget *ControlBuilder::add(const ControlPlace &place, const std::function<QWidget *(QWidget *parent)> &make)
{
    const QString name = QString::fromLatin1(place.name);
    QWidget *container = place.container[0] ? registry_.value(QString::fromLatin1(place.container)) : root_;
    Q_ASSERT(container);
    auto *panel = qobject_cast<TabPanel *>(container);
    Q_ASSERT(!panel || place.page > 0);

    QWidget *w = make(panel ? root_ : container);
    w->setObjectName(name);
    registry_.insert(name, w);

    // The design rectangle in the container's coordinates; the root is at its
    // design size while the controls are built.
    const QPoint origin = container == root_ ? QPoint(0, 0) : container->mapTo(root_, QPoint(0, 0));
    // A container at (100, 50) in the root turns a design corner of (110, 70) into (10, 20).
    const QRect design = place.design.translated(-origin);
    // A panel's control is a child of the root, so its geometry stays in root coordinates.
    w->setGeometry(panel ? place.design : design);
    layout_.add(w, container, design, place.anchors);
    if (panel)
        panel->addToPage(place.page - 1, w);
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
    }
    if (qobject_cast<QGroupBox *>(container)) {
        QFont plain = w->font();
        plain.setBold(false);
        w->setFont(plain);
    }
    return w;
}

} // namespace toolkit
