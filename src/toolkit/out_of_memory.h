#pragma once
// What an allocation that fails does to a command. Qt supports no recovery
// from an out-of-memory exception thrown through its own code, and a section
// half changed can be neither reported nor left as it is. So a failure is
// reported and survived only in the program's own preparation of a command,
// before anything changed (prepare); once a change of a section has begun
// (ChangeBegun), a failure ends the program, whichever window's code would
// catch it, a modal sheet's event loop in another window included.

#include <QString>

#include <exception>
#include <new>
#include <utility>

namespace toolkit {

/// Writes one line to standard error, allocating nothing, and aborts.
[[noreturn]] void endOutOfMemory();

/// Whether a change of a section has begun and not yet ended, in any window.
bool changeBegun();

/// Marks a change of a section as begun for as long as it lives (one state
/// for the whole program: guards nest, and the change has ended when the
/// last one goes). A guard left by an exception leaves a change half made:
/// it ends the program there (endOutOfMemory), before any catch can carry on
/// over it.
class ChangeBegun {
public:
    ChangeBegun() noexcept;
    ~ChangeBegun();
    ChangeBegun(const ChangeBegun &) = delete;
    ChangeBegun &operator=(const ChangeBegun &) = delete;

private:
    int exceptions_;
};

/// The program's own preparation of a command ran out of memory before the
/// command changed anything: the command ends with a message and the program
/// lives on (see Window1::handleMenuCommand).
struct NotFinished {};

/// What the user is told of a command that ended so, named by its caption:
/// "\"Add Well Data\" could not be finished: Cannot allocate memory."
QString notFinishedText(const QString &command);

/// Runs `work`, the program's own preparation (it calls no event loop and
/// changes nothing the user sees); an allocation failing in it is thrown on
/// as NotFinished.
template <typename F>
decltype(auto) prepare(F &&work)
{
    try {
        return std::forward<F>(work)();
    } catch (const std::bad_alloc &) {
        throw NotFinished{};
    }
}

} // namespace toolkit
