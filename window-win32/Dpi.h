#pragma once

#include "window-win32/Win32.h"

// The dots per inch of the screen a window is on. Windows 10 tells each window its own;
// older Windows has one for the whole system.
int dpiOf(HWND window);

// A system metric, such as the icon sizes, as it is at `dpi`.
int systemMetricForDpi(int index, int dpi);

// The window size that gives a client area of `client`, at a given dpi.
SIZE windowSizeFor(SIZE client, DWORD style, DWORD exStyle, bool hasMenu, int dpi);
