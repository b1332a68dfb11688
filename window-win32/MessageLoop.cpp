/*
 * Waits in one call on messages, the watch's event and the model's wake time, tells the model when
 * the event or the time came, then drains the queue. runMessageLoop repeats this without a
 * timeout.
 */
#include "window-win32/MessageLoop.h"

#include <algorithm>
#include <chrono>

bool waitAndHandle(frmEditor& editor, DWORD timeout, int& exitCode)
{
    using std::chrono::milliseconds;
    HANDLE event = editor.watchEvent();
    const auto wake = editor.wakeTime();
    DWORD wait = timeout;
    if (wake) {
        // The wait is rounded up, so it never ends just before the time; a time already past gives
        // 0, and the wait returns at once.
        const auto left = std::chrono::ceil<milliseconds>(*wake - zorvak::StateWatch::Clock::now());
        wait = std::min<DWORD>(wait, static_cast<DWORD>(std::max<long long>(left.count(), 0)));
    }
    const DWORD waited = MsgWaitForMultipleObjectsEx(event ? 1 : 0, event ? &event : nullptr, wait,
                                                     QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    const bool eventSet = event && waited == WAIT_OBJECT_0;
    // The time is checked again after the wait, since a message can end it early.
    const bool timeCame = wake && zorvak::StateWatch::Clock::now() >= *wake;
    if (eventSet || timeCame)
        editor.watchReported();
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            exitCode = static_cast<int>(message.wParam);
            return false;
        }
        if (!editor.translateShortcutsAndTabs(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

int runMessageLoop(frmEditor& editor)
{
    int exitCode = 0;
    while (waitAndHandle(editor, INFINITE, exitCode)) {
    }
    return exitCode;
}
