#include "window-win32/RunningEditorMark.h"
#include "window-win32/frmEditor.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    const RunningEditorMark running;
    frmEditor editor;
    ShowWindow(editor.handle(), showCommand);
    UpdateWindow(editor.handle());
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!editor.translateShortcutsAndTabs(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
