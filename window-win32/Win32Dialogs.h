#pragma once

#include "editor/Dialogs.h"
#include "window-win32/Win32.h"

#include <functional>

// The real Open dialog, message box and question, owned by the window `owner` gives.
zorvak::Dialogs win32Dialogs(const std::function<HWND()>& owner);
