#pragma once
// The shared windows that other parts of the program build and the section
// window's commands and events only open or close: the inspector palette and
// the well-data window. The shell reaches them through these calls alone.

class Window1;

namespace SharedWindows {

// Shows the shared inspector palette, creating it when none is open, bound to
// `chosenIn` (the window the command was chosen in), and brings it to the front.
void showInspectorPalette(Window1 *chosenIn);
// Closes the shared inspector palette when one is open, and creates none when
// none is; true when a palette was closed.
bool closeInspectorPalette();
// The palette, when one is open, serves w, the section window that has just
// become the active one (unless one of the palette's commands is running).
void sectionWindowActivated(Window1 *w);
// Reloads the palette's type list when the palette is open and bound to w
// (after w selected an interval); does nothing otherwise.
void reloadInspectorTypes(Window1 *w);
// Shows w's own well-data sheet, creating it when none is open over w; one
// already open over w is brought to the front as it is.
void showWellDataSheet(Window1 *w);

} // namespace SharedWindows
