#pragma once
// The end of the program after an allocation failed while a change was half
// made. Qt supports no recovery from an out-of-memory exception but leaving
// the program, and a section half changed can be neither reported nor left
// as it is: the program says why on standard error and ends. A failure
// before anything changed is reported and survived instead (see
// Window1::handleMenuCommand).

namespace toolkit {

/// Writes one line to standard error, allocating nothing, and aborts.
[[noreturn]] void endOutOfMemory();

/// Tests only: a function endOutOfMemory calls instead of ending the program;
/// it must not return (it throws). nullptr restores the end.
using OutOfMemoryEnd = void (*)();
void setOutOfMemoryEnd(OutOfMemoryEnd end);

} // namespace toolkit
