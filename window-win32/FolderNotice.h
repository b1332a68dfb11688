#pragma once

#include "window-win32/Win32.h"

// The system's questions before a removable drive is removed, for the folder that the watch of
// the state holds open: asked, the window lets go of the folder, so that the drive can go, and
// watches it again where the removal fails. The folder's handle is registered for the window
// with RegisterDeviceNotification, and stays registered while let go of, until the drive is
// gone or another folder is watched. A question names the folder by the handle registered;
// where the system refuses to register one (Wine does, for a handle), a question naming it is
// still answered.
class FolderNotice {
public:
    enum class Asked { Nothing, LetGo, WatchAgain };

    FolderNotice() = default;
    ~FolderNotice();
    FolderNotice(const FolderNotice&) = delete;
    FolderNotice& operator=(const FolderNotice&) = delete;

    // The window `window` holds the folder `folder` open from now on (nothing: none).
    void follow(HWND window, HANDLE folder);
    // What a WM_DEVICECHANGE with `event` and `data` asks of the window.
    Asked onDeviceChange(WPARAM event, LPARAM data);

private:
    void forget();

    HANDLE m_folder = nullptr;
    HDEVNOTIFY m_registered = nullptr;
    bool m_letGo = false; // the window let go of the folder, and the drive is still there
};
