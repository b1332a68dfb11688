#pragma once

// The Windows API as the window uses it. The builds define the rest: Unicode and Windows 7 and
// later (the window's), no min and max macros (the core's).
#include <windows.h>
