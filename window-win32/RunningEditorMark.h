#pragma once

#include "window-win32/Win32.h"

// Tells the installer and the uninstaller that an editor runs, whichever user runs it: a named
// mutex in the Global namespace, which every session of the PC sees, held open for as long as
// the mark lives. It is never owned; only its name matters.
class RunningEditorMark {
public:
    static constexpr const wchar_t* name = L"Global\\ZorvakSaveStateEditor.Running";

    RunningEditorMark();
    ~RunningEditorMark();
    RunningEditorMark(const RunningEditorMark&) = delete;
    RunningEditorMark& operator=(const RunningEditorMark&) = delete;

private:
    HANDLE m_mutex = nullptr;
};
