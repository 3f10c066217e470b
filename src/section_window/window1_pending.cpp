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
bool Window1::ModifyAddSample_Action() { return false; }
//
//
bool Window1::EditPasteSection_Action() { return false; }
//
//
//
bool Window1::EditCopySection_Action() { return false; }
//
//
bool Window1::ModifyDeleteSelectedSample_Action() { return false; }
//
//
//
//
//
//
bool Window1::FileExportforSedLog_Action() { return false; }
//
bool Window1::FileParseColumn_Action() { return false; }
//
//
bool Window1::PlotSection_Action() { return false; }
//
bool Window1::PlotSamples_Action() { return false; }
//
bool Window1::PlotLabels_Action() { return false; }
//
bool Window1::PlotLegend_Action() { return false; }
//
//
//
bool Window1::SectionSetPlotScale_Action() { return false; }
//
bool Window1::FileSavePDF_Action() { return false; }
//
bool Window1::EditCopy_Action() { return false; }
//
void Window1::Canvas1_Paint(toolkit::Graphics &) {}
//
void Window1::Canvas1_MouseUp(int, int) {}
//
bool Window1::Canvas1_MouseDown(int, int) { return false; }
//
void Window1::Canvas1_MouseMove(int, int) {}
//
bool Window1::Canvas1_MouseWheel(int, int, int, int) { return false; }
//
void Window1::Canvas1_GotFocus() {}
//
void Window1::Canvas1_LostFocus() {}
//
void Window1::TabPanel1_Change() {}
//
//
void Window1::ListboxSamples_Change() {}
//
//
//
//
//
void Window1::TextFieldDistFromSectionBase_LostFocus() {}
//
void Window1::TextFieldDistFromIntBase_TextChange() {}
//
void Window1::PushButtonUpDateSample_Action() {}
//
void Window1::PopupMenuInterval_Change() {}
//
void Window1::PushButtonRestore_Action() {}
//
void Window1::ScrollBar1_ValueChanged() {}
//
//
//
model::Color Window1::GetRampColor(int, int, int) const { return 0; }
//
//
model::Color Window1::BGRramp(int) const { return 0; }
//
//
//
void Window1::FillSamplesListBox() {}
//
//
void Window1::FillSampleDetails() {}
//
//
//
//
void Window1::ClearSampleDetails() {}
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
void Window1::parseColumn() {}
//
//
//
void Window1::SavePDF(bool) {}
//
