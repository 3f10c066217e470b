#pragma once
// Rules that change a section's type tables: adding a lithology type. The
// palette, the column and well imports and the type-table paste all add
// types through here, so the per-type flags stay as long as the table.

#include "model/section.h"

namespace toolkit {
class Random;
}

namespace model {

/// Appends `lithology` to the lithology types and grows `filterIntervals`
/// with it (a new type is shown). Returns the new type's index (from 0).
qint64 addLithologyType(Section &s, Lithology lithology);

/// The colour of a new type that has none of its own: three random components
/// from 0 to 254 (red, green, blue drawn in this order), opaque.
Color randomTypeColour(toolkit::Random &random);

/// The lithology type of rows that name none: the first type whose name
/// contains "unspecified" (letter case ignored), added when there is none
/// (width 50, the built-in list's colour for an unlisted name, no class or
/// group). Returns its index (from 0).
qint64 unspecifiedLithologyType(Section &s);

} // namespace model
