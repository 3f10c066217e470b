// Placeholders for the section window's operations that are not built yet.
// Whoever builds one moves it into its subsystem's folder and deletes its line
// here; the comment lines keep separate deletions from touching each other.

#include "section_window/window1.h"

//
//
bool Window1::FileSaveSVGfile_Action() { return false; }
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
//
bool Window1::FileParseColumn_Action() { return false; }
//
//
//
//
//
//
//
//
//
bool Window1::FileSavePDF_Action() { return false; }
//
bool Window1::EditCopy_Action() { return false; }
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
//
void Window1::parseColumn() {}
//
//
//
void Window1::SavePDF(bool) {}
//
void Window1::BevelButton3_Action() {}
//
