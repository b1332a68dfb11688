#pragma once

#include "window-win32/Win32.h"

// The editor's font at a dpi, narrowed where the system draws Arial wider than the labels
// were made for, so that no caption is cut.
HFONT createFittingFont(int dpi);

// Gives a box no wider margins than its width allows, so that the widest value a box holds,
// three digits, shows whole and is never scrolled out of view (the narrow Minutes and Sec.
// boxes would show 208 as "08" with the font's own margins).
void fitMargins(HWND edit, HFONT font);
