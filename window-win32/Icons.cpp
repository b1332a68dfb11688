/*
 * Loads the exe's icon resource at a given size, and reads the caption and Alt+Tab icon sizes for
 * a dpi.
 */
#include "window-win32/Icons.h"

#include "window-win32/Dpi.h"

HICON loadEditorIcon(int size, bool shared)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size,
                                         size, shared ? LR_SHARED : 0));
}

int smallIconSize(int dpi)
{
    return systemMetricForDpi(SM_CXSMICON, dpi);
}

int bigIconSize(int dpi)
{
    return systemMetricForDpi(SM_CXICON, dpi);
}
