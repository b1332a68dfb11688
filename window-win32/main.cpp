#include "editor/EditorModel.h"
#include "statefile/StateFile.h"
#include "window-win32/RunningEditorMark.h"
#include "window-win32/frmEditor.h"

// The program's start: the window, the model over it and the disk, and the window handed its
// model; then the message loop.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    const RunningEditorMark running;
    zorvak::StateFile disk;
    frmEditor editor;
    zorvak::EditorModel model(editor, disk, editor.dialogs());
    editor.attach(model);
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
