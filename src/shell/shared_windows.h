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
// Reloads the palette's type list when the palette is open and bound to w
// (after w selected an interval); does nothing otherwise.
void reloadInspectorTypes(Window1 *w);
// Shows the shared well-data window as a sheet over w, creating it for w when
// none is open. One that is already open for another window keeps acting on
// that window and is only brought to the front over it.
void showWellDataSheet(Window1 *w);

} // namespace SharedWindows
