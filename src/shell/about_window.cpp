#include "shell/about_window.h"

namespace AboutWindow {

void show()
{
    // The About window arrives with the application shell.
}

} // namespace AboutWindow
