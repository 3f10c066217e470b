#pragma once
// Hints to the system about memory the program is about to fill.

#include <cstddef>

namespace toolkit {

/// Asks the system to back a large block that is about to be filled from end
/// to end with large pages. Filling the rows of a big section otherwise costs
/// one page fault per 4 KB, and on a virtual machine a page fault can cost more
/// than reading the row that caused it. Only the whole large pages inside the
/// block are hinted, so small blocks are left alone, as are systems without
/// the hint; the hint never changes what the memory holds.
void preferLargePages(void *data, std::size_t bytes);

} // namespace toolkit
