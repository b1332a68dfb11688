/*
 * Loads fresh big and small icons at a window's dpi, hands them to the window, and destroys each
 * one it replaced or still holds at its end.
 */
#include "window-win32/WindowIcons.h"

#include "window-win32/Icons.h"

#include <initializer_list>

WindowIcons::~WindowIcons()
{
    for (HICON icon : {m_big, m_small}) {
        if (icon)
            DestroyIcon(icon);
    }
}

void WindowIcons::use(HWND window, int dpi)
{
    const struct {
        WPARAM which;
        int size;
        HICON& kept;
    } icons[] = {{ICON_BIG, bigIconSize(dpi), m_big}, {ICON_SMALL, smallIconSize(dpi), m_small}};
    for (const auto& icon : icons) {
        HICON loaded = loadEditorIcon(icon.size);
        if (!loaded)
            continue;
        SendMessageW(window, WM_SETICON, icon.which, reinterpret_cast<LPARAM>(loaded));
        // The old icon is destroyed only after the window was given the new one, so the window no
        // longer uses it.
        if (icon.kept)
            DestroyIcon(icon.kept);
        icon.kept = loaded;
    }
}
