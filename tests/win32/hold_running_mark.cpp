// Holds the mark of a running editor, as an editor of another user of the PC would, without
// a window on this desktop, until a file appears (at most two minutes):
//   hold_running_mark STOP_FILE
// The install test uses it to see that the installer and the uninstaller refuse meanwhile.

#include "window-win32/RunningEditorMark.h"

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: hold_running_mark STOP_FILE\n");
        return 2;
    }
    const RunningEditorMark running;
    std::wprintf(L"holding\n");
    std::fflush(stdout);
    for (int tenths = 0; tenths < 1200; ++tenths) {
        if (GetFileAttributesW(argv[1]) != INVALID_FILE_ATTRIBUTES)
            return 0;
        Sleep(100);
    }
    return 1;
}
