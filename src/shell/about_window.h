#pragma once

namespace AboutWindow {
// Shows the one shared About window, creating it on first use.
void show();
} // namespace AboutWindow
