#include "editor/EditorModel.h"
#include "statefile/StateFile.h"
#include "statefile/StateWatcher.h"
#include "window-win32/MessageLoop.h"
#include "window-win32/RunningEditorMark.h"
#include "window-win32/frmEditor.h"

#include <memory>

// The program's start: the window, the model over it, the disk and the watches of the state it
// loads, and the window handed its model; then the message loop.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    const RunningEditorMark running;
    zorvak::StateFile disk;
    frmEditor editor;
    zorvak::EditorModel model(editor, disk, editor.dialogs());
    model.followWith([] { return std::make_unique<zorvak::StateWatcher>(); });
    editor.attach(model);
    ShowWindow(editor.handle(), showCommand);
    UpdateWindow(editor.handle());
    return runMessageLoop(editor);
}
