// The floor for the Windows editor's start-up and memory: a bare window with the same
// controls (menu bar, seventeen labels and boxes, two bars, Arial 8.25 pt, the same manifest)
// and none of the editor's code.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

namespace {

LRESULT CALLBACK floorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posting quit on WM_DESTROY is what ends the GetMessageW loop in wWinMain. Every other
    // message gets the default handling.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
           int width, int height, HFONT font)
{
    HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                   height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Every control gets the one shared font. FALSE skips an immediate redraw, leaving the drawing
    // to the window's first paint.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // Only the progress bar class needs registering here; STATIC and EDIT are built into the
    // system.
    INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&commonControls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = floorProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The class takes a system colour as a brush in the form index plus one, which gives the
    // button-face background.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"ZorvakFloorWindow";
    RegisterClassExW(&windowClass);

    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 1001, L"&Load\tCtrl+O");
    AppendMenuW(file, MF_STRING, 1002, L"&Save\tCtrl+S");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, 1003, L"&Exit");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    AppendMenuW(bar, MF_STRING, 1004, L"&About");
    HWND window = CreateWindowExW(
        0, L"ZorvakFloorWindow", L"Floor", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        CW_USEDEFAULT, CW_USEDEFAULT, 287, 287, nullptr, bar, instance, nullptr);
    // A negative height asks for a character height of 11 pixels, which at 96 dpi is 11 × 72 / 96
    // = 8.25 pt.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0,
                             DEFAULT_QUALITY, 0, L"Arial");
    for (int i = 0; i < 17; ++i) {
        // This is the same column rule as the Qt controls window: index 9 starts the second column
        // at x 158, y 16. Each box sits 96 pixels right of its label.
        const int x = 8 + 150 * (i / 9);
        const int y = 16 + 24 * (i % 9);
        child(window, L"STATIC", L"Remote Ammo #1", SS_LEFT | SS_NOPREFIX, x, y, 84, 14, font);
        child(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, x + 96, y, 33, 17, font);
    }
    for (int i = 0; i < 2; ++i)
        child(window, PROGRESS_CLASSW, L"", 0, 72, 168 + 24 * i, 169, 17, font);

    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW consumes keyboard navigation such as Tab between the WS_TABSTOP boxes;
        // only other messages are dispatched.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The font is deleted only after the loop has ended, once the window and the controls that
    // used it have been destroyed.
    DeleteObject(font);
    return 0;
}
