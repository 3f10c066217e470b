#pragma once
// The program's colour value, shared by the drawing surface, the number
// patterns and the records of a section.

#include <QtGlobal>

namespace toolkit {

// &hTTRRGGBB: transparency in the top byte (0 opaque), then red, green, blue.
using Color = quint32;

/// A colour from its channels (each taken modulo 256); transparency 0 is opaque.
constexpr Color makeColor(int r, int g, int b, int transparency = 0)
{
    return (Color(transparency & 0xFF) << 24) | (Color(r & 0xFF) << 16) | (Color(g & 0xFF) << 8)
        | Color(b & 0xFF);
}
/// The channels of a colour, 0..255.
constexpr int colorRed(Color c) { return int((c >> 16) & 0xFF); }
constexpr int colorGreen(Color c) { return int((c >> 8) & 0xFF); }
constexpr int colorBlue(Color c) { return int(c & 0xFF); }
constexpr int colorTransparency(Color c) { return int((c >> 24) & 0xFF); }

} // namespace toolkit
