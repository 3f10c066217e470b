#pragma once
// The wait cursor over every window while the program reads, writes or
// exports: a large section takes seconds, during which the windows cannot
// even repaint, and the cursor is the one sign that the program is at work.

namespace toolkit {

// Shows the wait cursor for as long as it lives. Nested ones stack, and each
// restores what was there before it. End it before showing a message, so
// that the message is answered with the ordinary cursor.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // How many busy cursors were shown since the program started: lets a test
    // tell that a command showed one, as the command itself runs without a pause.
    static int shownCount();
};

} // namespace toolkit
