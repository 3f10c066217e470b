#pragma once
// File > "Save SVG file": the section window's column saved as an SVG document.

class Window1;

namespace svg_Module {

// Asks for a file and writes the document of w's column into it. A section
// without a positive height gets a message and no dialog; a file that cannot
// be written gets a message and keeps what it held.
void SaveSVG(Window1 &w);

} // namespace svg_Module
