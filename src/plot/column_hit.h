#pragma once
// What a point on the canvas means: the band it falls in, the interval or
// sample at its height, and the readout of the height under the mouse. The
// inverse of the paint's mapping, with the scale and scroll the last paint
// stored.

#include "model/column_tops.h"
#include "model/section.h"

#include <QString>

#include <vector>

namespace plot {

enum class Band { Samples, Intervals, Right };
/// Left of the column: samples; from the column's left side to the middle:
/// intervals; beyond the middle: the right part.
Band bandAt(int x, int W, double leftSide);

/// The highest-numbered interval whose span (top - height, top] holds v, 0 for
/// none; the tops are the section's kept ones (model::keptTops). While no
/// height is below 0 or infinite it is found by binary search over the tops
/// and a look at the few intervals around v, with nothing made over the whole
/// column: the first click after opening or after an edit costs no more than
/// the next. Otherwise every interval is looked at.
qint64 intervalAt(const model::Section &s, const model::KeptTops &kept, double v);
/// The highest-numbered sample within 5 pixels of v (lower edge excluded), 0
/// for none; samples are placed as the paint places them.
qint64 sampleAt(const model::Section &s, const model::Tops &tops, double v, double scaleFactor);

// The readout for the mouse at (x, y): the height (or, in two-way time, the
// time below the top of the column) with one decimal and its unit; empty
// outside the left half of the canvas or below the base line.
struct ReadoutView {
    int W = 0, H = 0;
    bool fitToScreen = true;
    double scaleFactor = 1;
    double scrollY = 0;
    double scrollValue = 100; // scroll position as a share: 0 the top, 100 the base
};
QString readoutText(const model::Section &s, const ReadoutView &view, double total, int x, int y);

} // namespace plot
