/*
 * Builds the editor's font narrowed until its captions fit, and trims a box's margins so that
 * three digits fit inside it, measuring the digits in that font on the box's own device context.
 */
#include "window-win32/EditorFont.h"

#include "layout/CaptionFit.h"
#include "window-win32/GdiCaptionMeasure.h"

#include <algorithm>

HFONT createFittingFont(int dpi)
{
    GdiCaptionMeasure measure(dpi);
    return measure.createFont(zorvak::fittingStretch(measure, dpi));
}

void fitMargins(HWND edit, HFONT font)
{
    RECT client{};
    GetClientRect(edit, &client);
    HDC context = GetDC(edit);
    HGDIOBJ before = SelectObject(context, font);
    SIZE digits{};
    GetTextExtentPoint32W(context, L"888", 3, &digits);
    SelectObject(context, before);
    ReleaseDC(edit, context);

    const auto margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
    int left = LOWORD(margins);
    int right = HIWORD(margins);
    // The caret after the digits takes two pixels, and the control keeps one spare.
    const int room = client.right - digits.cx - 3;
    if (left + right > room) {
        left = std::max(0, room / 2);
        right = std::max(0, room - left);
        SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
    }
}
