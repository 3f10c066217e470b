#pragma once
// Rules that change a section's type tables: adding a lithology type. The
// palette, the column and well imports and the type-table paste all add
// types through here, so the per-type flags stay as long as the table.

#include "model/section.h"

namespace model {

/// Appends `lithology` to the lithology types and grows `filterIntervals`
/// with it (a new type is shown). Returns the new type's index (from 0).
qint64 addLithologyType(Section &s, Lithology lithology);

} // namespace model
