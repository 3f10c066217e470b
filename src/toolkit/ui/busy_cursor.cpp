/*
 * Pushes a wait cursor onto Qt's application-wide override stack on construction and pops it on
 * destruction.
 */
#include "toolkit/ui/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace toolkit {

namespace {
// Only ever goes up: a total, not the current nesting depth.
int shown = 0;
} // namespace

BusyCursor::BusyCursor()
{
    ++shown;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

int BusyCursor::shownCount() { return shown; }

} // namespace toolkit
