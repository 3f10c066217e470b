#pragma once
// Builds a window's controls from the rows of its creation table. Every
// window that lays out its controls at fixed design positions repeats the
// same steps for each row: find the container by name, create the control in
// it, register the control under its name, place it at its design rectangle
// and let it follow the container's edges. The window keeps its rows and what
// each kind of control needs (texts, fonts, validators, handlers); this class
// does the rest.
//
// A tab panel draws only its tabs and pane: a control whose container is a
// panel stands beside it in the root, follows the panel's edges and is shown
// while its page is. A group box's caption is bold, and what the box holds is
// not: Qt would pass the caption's font on to it. A window that sets its
// controls' fonts afterwards keeps that rule itself.

#include <QHash>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace toolkit {

class AnchoredLayout;

// Where a row of a creation table puts its control.
struct ControlPlace {
    const char *name;      // the control's objectName and its key in the registry
    const char *container; // a control built before, by name; "" for the root
    int page;              // page of a TabPanel container, counted from 1; 0 for none
    QRect design;          // in the root's coordinates at the root's design size
    unsigned anchors;      // the locked sides (toolkit::Anchor)
};

class ControlBuilder {
public:
    using Registry = QHash<QString, QWidget *>;

    // root: the widget the design rectangles are measured in, standing at its
    // design size while the controls are built; layout: the anchored layout
    // watching root; registry: the window's controls by name.
    ControlBuilder(QWidget *root, AnchoredLayout &layout, Registry &registry);

    // Creates one control with make(parent), names and registers it, places
    // it and adds it to the layout (and to its page). The container must have
    // been built before. Returns the control, for its kind's own settings.
    QWidget *add(const ControlPlace &place, const std::function<QWidget *(QWidget *parent)> &make);

private:
    QWidget *root_;
    AnchoredLayout &layout_;
    Registry &registry_;
};

} // namespace toolkit
