// The control builder on a small window: a tab panel, a group box on its
// second page and controls in the box and beside the panel.

#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/control_builder.h"
#include "toolkit/ui/tab_panel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using toolkit::ControlBuilder;

namespace {
template <typename T>
QWidget *create(QWidget *parent)
{
    return new T(parent);
}
} // namespace

TEST(ControlBuilder, PlacesRegistersAndFollowsTheContainers)
{
    QWidget root;
    root.resize(400, 300);
    toolkit::AnchoredLayout layout(&root);
    ControlBuilder::Registry controls;
    ControlBuilder builder(&root, layout, controls);

    auto *panel = static_cast<toolkit::TabPanel *>(
        builder.add({"Panel", "", 0, QRect(200, 10, 180, 280), toolkit::LockAll}, create<toolkit::TabPanel>));
    panel->setPageCaptions({QStringLiteral("One"), QStringLiteral("Two")});
    QWidget *box = builder.add({"Box", "Panel", 2, QRect(210, 40, 160, 200), toolkit::LockAll},
                               create<QGroupBox>);
    const unsigned ltr = toolkit::LockLeft | toolkit::LockTop | toolkit::LockRight;
    QWidget *field = builder.add({"Field", "Box", 2, QRect(220, 70, 100, 22), ltr}, create<QLineEdit>);
    QWidget *label = builder.add(
        {"Label", "", 0, QRect(10, 10, 80, 20), toolkit::LockRight | toolkit::LockBottom}, create<QLabel>);

    // Named and registered; a page's control stands beside the panel, a box's
    // control inside the box at the box's coordinates.
    EXPECT_EQ(controls.value(QStringLiteral("Field")), field);
    EXPECT_EQ(field->objectName(), QStringLiteral("Field"));
    EXPECT_EQ(box->parentWidget(), &root);
    EXPECT_EQ(box->geometry(), QRect(210, 40, 160, 200));
    EXPECT_EQ(field->parentWidget(), box);
    EXPECT_EQ(field->geometry(), QRect(10, 30, 100, 22));
    EXPECT_EQ(label->parentWidget(), &root);

    // The box's caption is bold, what it holds is not.
    EXPECT_TRUE(box->font().bold());
    EXPECT_FALSE(field->font().bold());

    // The page's controls show with their page only.
    root.show();
    EXPECT_FALSE(box->isVisible());
    panel->setValue(1);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(field->isVisible());

    // Each follows its container's edges: the box follows the panel, the
    // field the box.
    root.resize(500, 400);
    layout.apply();
    EXPECT_EQ(box->geometry(), QRect(210, 40, 260, 300));
    EXPECT_EQ(field->geometry(), QRect(10, 30, 200, 22));
    EXPECT_EQ(label->geometry(), QRect(110, 110, 80, 20));
}
