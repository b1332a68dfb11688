/*
 * Finds a window's dpi, system metrics at a dpi and the window size for a client area. It uses the
 * per-dpi user32 functions when they exist and the system-wide ones when they do not. Each
 * function is looked up once and kept in a function-local static.
 */
#include "window-win32/Dpi.h"

namespace {

// Looked up at run time, so the exe still starts on Windows before 10.
template <typename Function>
Function user32Function(const char* name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // A missing module or a missing export gives null, which makes the callers take the older
    // path.
    return user32
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}

} // namespace

int dpiOf(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        // A zero from GetDpiForWindow falls through to the screen's dpi.
        if (const UINT dpi = getDpiForWindow(window))
            return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Falls back to the standard 96 if the device reports no positive value.
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int systemMetricForDpi(int index, int dpi)
{
    using MetricFunction = int(WINAPI*)(int, UINT);
    static const auto metricForDpi = user32Function<MetricFunction>("GetSystemMetricsForDpi");
    if (metricForDpi)
        return metricForDpi(index, static_cast<UINT>(dpi));
    // Scales the system-dpi metric: a 32-pixel metric at a system dpi of 96 becomes MulDiv(32,
    // 144, 96) = 48 at 144 dpi.
    return MulDiv(GetSystemMetrics(index), dpi, dpiOf(nullptr));
}

SIZE windowSizeFor(SIZE client, DWORD style, DWORD exStyle, bool hasMenu, int dpi)
{
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32Function<AdjustFunction>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, client.cx, client.cy};
    if (adjustForDpi)
        adjustForDpi(&frame, style, hasMenu, exStyle, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&frame, style, hasMenu, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}
