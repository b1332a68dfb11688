// Waits for a window of a class to show, then asks it to close, or leaves it open with "keep":
//   find_window CLASS [SECONDS [keep]]   exit status 0 when it showed, 1 when it did not in time.
// The install test uses it to see the installed editor start, and to close it.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: find_window CLASS [SECONDS]\n");
        return 2;
    }
    const DWORD limit =
        (argc > 2 ? static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) : 30) * 1000;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
        HWND window = FindWindowW(argv[1], nullptr);
        if (window && IsWindowVisible(window)) {
            wchar_t caption[256]{};
            GetWindowTextW(window, caption, 256);
            std::wprintf(L"shown: %ls\n", caption);
            if (argc < 4 || std::wcscmp(argv[3], L"keep") != 0)
                PostMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        }
        Sleep(100);
    }
    std::fwprintf(stderr, L"no window of class %ls showed within the time\n", argv[1]);
    return 1;
}
