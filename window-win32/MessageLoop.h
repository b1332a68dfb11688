#pragma once

#include "window-win32/Win32.h"
#include "window-win32/frmEditor.h"

// The editor's message loop. Beside the window's messages it waits, in the same call, on the
// manual-reset event of the watch of the state the window was given, and for the time the window
// was told to call its model back: no thread of its own and no completion routine. The dialogs'
// own loops do not wait on the event; it stays set until the model takes what arrived, so nothing
// is lost while one is open.

// Waits up to `timeout` milliseconds for a message, the watch's event or the window's time, and
// handles all that came: the model is told of the event or the time, and each message goes to
// the window's shortcuts and dialog keys, else is dispatched. False once WM_QUIT came, with its
// code in `exitCode`.
bool waitAndHandle(frmEditor& editor, DWORD timeout, int& exitCode);

// Runs until WM_QUIT, and returns its code.
int runMessageLoop(frmEditor& editor);
