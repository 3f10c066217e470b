#pragma once
// The intervals of a section: a vector that knows when it may have changed
// (revisioned_list.h). What is computed from the intervals (the column's
// tops) is kept under the revision it was computed for.

#include "model/records.h"
#include "model/revisioned_list.h"

namespace model {

using IntervalList = RevisionedList<interval>;

} // namespace model
