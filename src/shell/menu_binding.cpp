/*
 * Fills menuHandlers, the table that leads from the name of a menu item to the method of this
 * window that carries the command out. Every key is the method's name without "_Action", and the
 * bool the method answers is passed on unchanged. The same names serve window_events.cpp to
 * enable, tick or retitle the items, so a renamed item has to change in both places. The handlers
 * hold the bare window pointer and may be called only while this window lives.
 */
#include "section_window/window1.h"

// Binds the section window's menu commands to their menu items by item name.
// Each command checks for itself what it needs (a selection in range, a file,
// a clipboard text) and answers false when it did nothing.
// One line a command, however long: the list reads best unwrapped.
// clang-format off
void Window1::AddMenuHandlers()
{
    menuHandlers.insert(QStringLiteral("FileOpen"), [this] { return FileOpen_Action(); });
    menuHandlers.insert(QStringLiteral("WindowsInspectorPalette"), [this] { return WindowsInspectorPalette_Action(); });
    menuHandlers.insert(QStringLiteral("FileSaveSVGfile"), [this] { return FileSaveSVGfile_Action(); });
    // This and the next two commands share AddInsetInterval and differ only in the code they pass:
    // "T" for the top, "B" for the base, "i" for an insertion below the selected interval.
    menuHandlers.insert(QStringLiteral("ModifyAddInterval"), [this] { return ModifyAddInterval_Action(); });
    menuHandlers.insert(QStringLiteral("ModifyAddIntervaltoBase"), [this] { return ModifyAddIntervaltoBase_Action(); });
    menuHandlers.insert(QStringLiteral("ModifyInsertInterval"), [this] { return ModifyInsertInterval_Action(); });
    menuHandlers.insert(QStringLiteral("ModifyAddSample"), [this] { return ModifyAddSample_Action(); });
    menuHandlers.insert(QStringLiteral("FileSave"), [this] { return FileSave_Action(); });
    menuHandlers.insert(QStringLiteral("EditPasteSection"), [this] { return EditPasteSection_Action(); });
    menuHandlers.insert(QStringLiteral("EditFindinNotes"), [this] { return EditFindinNotes_Action(); });
    menuHandlers.insert(QStringLiteral("EditFindAgain"), [this] { return EditFindAgain_Action(); });
    menuHandlers.insert(QStringLiteral("EditCopySection"), [this] { return EditCopySection_Action(); });
    menuHandlers.insert(QStringLiteral("ModifyDeleteSelectedInterval"), [this] { return ModifyDeleteSelectedInterval_Action(); });
    menuHandlers.insert(QStringLiteral("ModifyDeleteSelectedSample"), [this] { return ModifyDeleteSelectedSample_Action(); });
    menuHandlers.insert(QStringLiteral("FileSaveDefaults"), [this] { return FileSaveDefaults_Action(); });
    menuHandlers.insert(QStringLiteral("FileExportLithologyTypes"), [this] { return FileExportLithologyTypes_Action(); });
    menuHandlers.insert(QStringLiteral("FileImportLithologytypes"), [this] { return FileImportLithologytypes_Action(); });
    menuHandlers.insert(QStringLiteral("EditCopyLithologies"), [this] { return EditCopyLithologies_Action(); });
    menuHandlers.insert(QStringLiteral("EditPasteLithologies"), [this] { return EditPasteLithologies_Action(); });
    menuHandlers.insert(QStringLiteral("FileExportforSedLog"), [this] { return FileExportforSedLog_Action(); });
    menuHandlers.insert(QStringLiteral("FileParseColumn"), [this] { return FileParseColumn_Action(); });
    menuHandlers.insert(QStringLiteral("ModifyAddWellData"), [this] { return ModifyAddWellData_Action(); });
    // The ticks of the four Plot items are set from section.myPlot in Event_Activate, so they
    // follow whichever section window becomes active.
    menuHandlers.insert(QStringLiteral("PlotSection"), [this] { return PlotSection_Action(); });
    menuHandlers.insert(QStringLiteral("PlotSamples"), [this] { return PlotSamples_Action(); });
    menuHandlers.insert(QStringLiteral("PlotLabels"), [this] { return PlotLabels_Action(); });
    menuHandlers.insert(QStringLiteral("PlotLegend"), [this] { return PlotLegend_Action(); });
    menuHandlers.insert(QStringLiteral("FileExportFormationTypes"), [this] { return FileExportFormationTypes_Action(); });
    // Answers false, after a message, when no interval has a velocity above 0; the section then
    // stays unchanged.
    menuHandlers.insert(QStringLiteral("WellDataExtrapolateVelocities"), [this] { return WellDataExtrapolateVelocities_Action(); });
    menuHandlers.insert(QStringLiteral("SectionSetPlotScale"), [this] { return SectionSetPlotScale_Action(); });
    menuHandlers.insert(QStringLiteral("FileSavePDF"), [this] { return FileSavePDF_Action(); });
    // The only standard editing item bound here: besides text, Copy can take the column itself,
    // which is why Event_EnableMenuItems also enables it while cnvhasFocus is set.
    menuHandlers.insert(QStringLiteral("EditCopy"), [this] { return EditCopy_Action(); });
}
// clang-format on
