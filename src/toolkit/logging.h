#pragma once
// The program's logging categories, one per subsystem, each declared here
// once. A failure the user is not shown, and every refused read or write with
// its reason, is logged once at warning level in its subsystem's category:
//
//     qCWarning(lcIo).noquote() << "Could not read" << path << "-" << reason;
//
// Warnings go to standard error. QT_LOGGING_RULES="bv.*.warning=false"
// silences them; "bv.io.debug=true" turns on a category's debug output.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcToolkit)   // bv.toolkit: files, clipboard, prompts, drawing
Q_DECLARE_LOGGING_CATEGORY(lcModel)     // bv.model: the section, vocabularies, built-in lists
Q_DECLARE_LOGGING_CATEGORY(lcIo)        // bv.io: section data table, type tables, preferences
Q_DECLARE_LOGGING_CATEGORY(lcPlot)      // bv.plot: column geometry, canvas, plot scale
Q_DECLARE_LOGGING_CATEGORY(lcImport)    // bv.import: column files, well data
Q_DECLARE_LOGGING_CATEGORY(lcExport)    // bv.export: SVG, PDF, SedLog
Q_DECLARE_LOGGING_CATEGORY(lcThickness) // bv.thickness: the thickness calculator
Q_DECLARE_LOGGING_CATEGORY(lcApp)       // bv.app: application, windows, menus, inspector
