#pragma once
// Helpers shared by the shell's widget tests.

#include "app/doc_window_and_menu.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"

#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>

namespace shelltest {

// Makes w the active window, as a click on it would.
inline void activate(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w, 2000);
    QCoreApplication::processEvents();
}

// Texts of the Windows-menu entries after the fixed ones, "*" marking checked.
inline QStringList windowEntries()
{
    QStringList out;
    const QList<QAction *> actions = mainMenuBar().menu(QStringLiteral("WindowsMenu"))->actions();
    for (qsizetype i = DocWindowAndMenu1::nPermWindowMenuItems; i < actions.size(); ++i)
        out << (actions.at(i)->isChecked() ? QStringLiteral("*") : QString()) + actions.at(i)->text();
    return out;
}

inline model::interval intervalWithNotes(const QString &notes, double thickness = 1.0)
{
    model::interval i;
    i.notes = notes;
    i.thickness = thickness;
    return i;
}

inline model::Sample sampleWithDescription(const QString &description, qint64 intervalNum)
{
    model::Sample s;
    s.description = description;
    s.Interval_num = intervalNum;
    s.ID = QStringLiteral("S%1").arg(intervalNum);
    return s;
}

} // namespace shelltest
