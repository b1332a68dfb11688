#pragma once

#include "window-win32/Win32.h"

// A window's own icons, drawn sharp at its dpi: in its caption, the taskbar and Alt+Tab. It
// keeps the icons it gave the window, and destroys them once they are replaced or it ends.
class WindowIcons {
public:
    WindowIcons() = default;
    ~WindowIcons();
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;

    // Gives `window` the icons drawn at `dpi`; where one cannot be drawn, it keeps its last.
    void use(HWND window, int dpi);

private:
    HICON m_big = nullptr;
    HICON m_small = nullptr;
};
