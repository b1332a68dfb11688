#pragma once

#include "window-win32/Win32.h"

// The editor's icon, drawn at `size` pixels square from the sizes the exe carries; the caller
// destroys it. `shared`: the system's copy, never destroyed, for the window class.
HICON loadEditorIcon(int size, bool shared = false);

// The icon sizes of a window at `dpi`: its caption's (small) and Alt+Tab's (big).
int smallIconSize(int dpi);
int bigIconSize(int dpi);
