// Placeholders for the shared windows that are not built yet. Whoever builds
// the inspector palette or the well-data window defines its calls beside that
// window and deletes the lines here.

#include "shell/shared_windows.h"

//
//
//
