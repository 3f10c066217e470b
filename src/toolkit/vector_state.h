#pragma once
// Wide vector state before calls into the C maths library.
//
// Code that uses 256-bit (AVX) vector instructions and returns without
// clearing the upper halves of the vector registers leaves them "dirty"; the
// Qt this program is built with does so after hashing a short string, which
// every lookup of a name in a QHash<QString> does. While they are dirty, each
// call from ordinary (SSE) code into a maths function that the C library
// runs in AVX code (sin, cos, tan on processors that have it) pays for a
// switch of register state on the way in and on the way out: on the build
// machine a call to sin takes some 30 times as long. Ordinary SSE arithmetic
// slows too: a long chain of additions, such as the compensated sums of a
// column's tops, takes some four times as long while the halves are dirty.
// VZEROUPPER, which the processor manuals name for this very case, clears the
// upper halves.

namespace toolkit {

/// Clears the upper halves of the vector registers where the processor has
/// them (VZEROUPPER with AVX), so that the maths calls that follow run
/// without the switches; does nothing elsewhere. Call it right before a
/// burst of maths calls or of long chains of arithmetic that may follow Qt's
/// hashing, e.g. the projection of a position on every row of a table.
void clearUpperVectorState();

} // namespace toolkit
