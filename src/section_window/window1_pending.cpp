// Placeholders for the section window's operations that are not built yet.
// Whoever builds one moves it into its subsystem's folder and deletes its line
// here; the comment lines keep separate deletions from touching each other.

#include "section_window/window1.h"

bool Window1::FileOpen_Action() { return false; }
//
bool Window1::WindowsInspectorPalette_Action() { return false; }
//
bool Window1::FileSaveSVGfile_Action() { return false; }
//
bool Window1::ModifyAddInterval_Action() { return false; }
//
bool Window1::ModifyAddIntervaltoBase_Action() { return false; }
//
bool Window1::ModifyInsertInterval_Action() { return false; }
//
bool Window1::ModifyAddSample_Action() { return false; }
//
bool Window1::FileSave_Action() { return false; }
//
bool Window1::EditPasteSection_Action() { return false; }
//
bool Window1::EditFindinNotes_Action() { return false; }
//
bool Window1::EditFindAgain_Action() { return false; }
//
bool Window1::EditCopySection_Action() { return false; }
//
bool Window1::ModifyDeleteSelectedInterval_Action() { return false; }
//
bool Window1::ModifyDeleteSelectedSample_Action() { return false; }
//
bool Window1::FileSaveDefaults_Action() { return false; }
//
bool Window1::FileExportLithologyTypes_Action() { return false; }
//
bool Window1::FileImportLithologytypes_Action() { return false; }
//
bool Window1::EditCopyLithologies_Action() { return false; }
//
bool Window1::EditPasteLithologies_Action() { return false; }
//
bool Window1::FileExportforSedLog_Action() { return false; }
//
bool Window1::FileParseColumn_Action() { return false; }
//
bool Window1::ModifyAddWellData_Action() { return false; }
//
//
//
//
//
bool Window1::FileExportFormationTypes_Action() { return false; }
//
bool Window1::WellDataExtrapolateVelocities_Action() { return false; }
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
void Window1::ListboxIntervals_Change() {}
//
void Window1::ListboxSamples_Change() {}
//
void Window1::PushButtonUpDateInt_Action() {}
//
void Window1::PopupMenuLith_Change() {}
//
void Window1::BevelButton3_Action() {}
//
void Window1::PushButtonCancel_Action() {}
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
//
bool Window1::ReadData(const QString &) { return false; }
//
//
model::Color Window1::GetRampColor(int, int, int) const { return 0; }
//
void Window1::InitPresets() {}
//
model::Color Window1::BGRramp(int) const { return 0; }
//
//
void Window1::FillIntervalsListBox() {}
//
void Window1::FillSamplesListBox() {}
//
void Window1::FillIntervalDetails() {}
//
void Window1::FillSampleDetails() {}
//
void Window1::AddInsetInterval(const QString &) {}
//
QString Window1::writeDataTable() { return QString(); }
//
void Window1::ClearIntervalDetails() {}
//
void Window1::ClearSampleDetails() {}
//
//
void Window1::rebuildLithPopup() {}
//
void Window1::ImportFromClipboard() {}
//
void Window1::FindTextinNotes() {}
//
//
//
//
qint64 Window1::getDataFileVersion(const QString &) { return -1; }
//
void Window1::rebuildGrainSzPopups() {}
//
void Window1::rebuildBasalContactPopup() {}
//
//
QString Window1::writeLithTypes() const { return QString(); }
//
bool Window1::ReadLithTypesFile(const QString &) { return false; }
//
QString Window1::writeSedLogFile() { return QString(); }
//
void Window1::parseColumn() {}
//
QString Window1::writeFMTypes() const { return QString(); }
//
//
void Window1::SavePDF(bool) {}
//
