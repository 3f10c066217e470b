// Placeholders for the section window's operations that are not built yet.
// Whoever builds one moves it into its subsystem's folder and deletes its line
// here; the comment lines keep separate deletions from touching each other.

#include "section_window/window1.h"

//
//
//
//
//
//
//
//
bool Window1::EditPasteSection_Action() { return false; }
//
//
//
bool Window1::EditCopySection_Action() { return false; }
//
//
//
//
//
//
//
//
bool Window1::FileExportforSedLog_Action() { return false; }
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
void Window1::ImportFromClipboard() {}
//
//
//
//
//
//
//
//
//
//
//
QString Window1::writeSedLogFile() { return QString(); }
//
//
//
//
//
//
//
//
//
